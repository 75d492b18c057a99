// Showing the catalogue pages in the catalogue tab.

#include "webview/BrowserView.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/tabs/TabSet.h"
#include "viewer/shell/frmForma.h"

#include <QEventLoop>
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

// The ui that long work sees on its own thread: every call is carried over to
// the window's thread and waited for, in the order the work makes them.
class WorkerUi final : public ViewerUi {
public:
    explicit WorkerUi(frmForma& window) : window_(window) {}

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
    void onWindow(const std::function<void()>& call) {
        QMetaObject::invokeMethod(&window_, call, Qt::BlockingQueuedConnection);
    }
    frmForma& window_;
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
    WorkerUi ui(*this);
    QEventLoop loop;
    std::thread worker([&] {
        try {
            work(ui);
        } catch (...) {
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    --workRunning_;
    state_.Writing = writing;
}
