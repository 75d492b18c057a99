// Showing the catalogue pages in the catalogue tab, and running the engine's
// work whose pages they are (long work off the window's thread).

#include "webview/BrowserView.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/tabs/TabSet.h"
#include "viewer/shell/frmForma.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <condition_variable>
#include <mutex>
#include <thread>

void frmForma::ShowRazdel() {
    state_.ShownPage = PageRazdel;
    state_.TekRazdel = -1;
    MainBrowser.WriteBrowser(pages::RazdelPage(state_));
    // Every showing of the section list retries the advertisement page.
    NavigateStrip0(tabs_->ReklamaURL);
}

void frmForma::ShowTovary() {
    state_.ShownPage = PageTovary;
    MainBrowser.WriteBrowser(pages::TovaryPage(state_));
}

void frmForma::ShowFound() {
    state_.ShownPage = PageFound;
    MainBrowser.WriteBrowser(pages::FoundPage(state_));
    ActivePanel(0);
}

void frmForma::Partner() { MainBrowser.WriteBrowser(pages::PartnerPage()); }

void frmForma::ReShow() {
    switch (state_.ShownPage) {
    case PageTovary: ShowTovary(); break;
    case PageRazdel: ShowRazdel(); break;
    case PageFound: ShowFound(); break;
    default: break;
    }
}

namespace {

// Calls of long work waiting for the window's thread: one at a time.
struct WorkCalls {
    std::mutex mutex;
    std::condition_variable answered;
    std::function<void()> call;  // the call waiting to run, if any
    bool done = false;           // the last call has run
    bool finished = false;       // the work has ended
};

// Wakes the window's thread from its wait for events.
void wake(QObject* window) {
    QMetaObject::invokeMethod(window, [] {}, Qt::QueuedConnection);
}

// The ui that long work sees on its own thread: every call is carried over to
// the window's thread and waited for, in the order the work makes them. The
// window runs them from its own loop (frmForma::RunWork), not from inside an
// event, so that a page write can wait for its load there as anywhere else.
class WorkerUi final : public ViewerUi {
public:
    WorkerUi(frmForma& window, WorkCalls& calls) : window_(window), calls_(calls) {}

    void WriteBrowser(const QString& html) override { onWindow([&] { window_.WriteBrowser(html); }); }
    void WriteProgress(const QString& html) override { onWindow([&] { window_.WriteProgress(html); }); }
    void ActivePanel(int index) override { onWindow([&] { window_.ActivePanel(index); }); }
    // The window's thread runs its events all along.
    void DoEvents() override {}
    void Message(const QString& text, Icon icon) override { onWindow([&] { window_.Message(text, icon); }); }
    void ShowRazdel() override { onWindow([&] { window_.ShowRazdel(); }); }
    void ShowTovary() override { onWindow([&] { window_.ShowTovary(); }); }
    void ShowFound() override { onWindow([&] { window_.ShowFound(); }); }
    void EnableFoundShow(bool enabled) override { onWindow([&] { window_.EnableFoundShow(enabled); }); }

private:
    void onWindow(std::function<void()> call) {
        std::unique_lock lock(calls_.mutex);
        calls_.call = std::move(call);
        calls_.done = false;
        wake(&window_);
        calls_.answered.wait(lock, [&] { return calls_.done; });
    }
    frmForma& window_;
    WorkCalls& calls_;
};

}  // namespace

void frmForma::RunWork(qint64 bytes, const std::function<void(ViewerUi&)>& work) {
    if (bytes != AlwaysLong && bytes < LongWorkBytes) {
        work(*this);
        return;
    }
    // No click reaches the dispatcher while the work runs: input events wait
    // in the loop below, and a click the view had already taken is dropped.
    const qint32 writing = state_.Writing;
    state_.Writing = 1;
    ++workRunning_;
    WorkCalls calls;
    WorkerUi ui(*this, calls);
    std::thread worker([&] {
        try {
            work(ui);
        } catch (...) {
        }
        std::lock_guard lock(calls.mutex);
        calls.finished = true;
        wake(this);
    });
    int idlePasses = 0;
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(calls.mutex);
            if (calls.call) call = std::exchange(calls.call, nullptr);
            else if (calls.finished) break;
        }
        if (call) {
            call();
            std::lock_guard lock(calls.mutex);
            calls.done = true;
            calls.answered.notify_all();
            continue;
        }
        // Input events that wait are still pending to the event source, which
        // then may not let the wait block: a pass that finds nothing to do
        // again and again yields a little to the work.
        QElapsedTimer pass;
        pass.start();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
        idlePasses = pass.nsecsElapsed() < 50000 ? idlePasses + 1 : 0;
        if (idlePasses > 8) QThread::msleep(1);
    }
    worker.join();
    --workRunning_;
    state_.Writing = writing;
}
