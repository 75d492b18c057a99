#pragma once
// Watches what a web view puts on the screen: every frame the view's render
// widget paints into the window is taken with its time and a hash of its
// pixels. "Painted"
// is the first frame after the user's action that shows what the view shows
// at the end, once its frames have stopped.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QList>
#include <QQuickWidget>
#include <QSet>
#include <QWebEngineView>

class FrameWatch : public QObject {
public:
    struct Frame {
        double ms;
        size_t hash;
    };

    FrameWatch(QWebEngineView* view, const QElapsedTimer& clock) : view_(view), clock_(clock) {
        // The engine replaces its render widget when a page's renderer changes.
        view_->installEventFilter(this);
        hook();
    }

    const QList<Frame>& frames() const { return frames_; }
    double lastFrameMs() const { return frames_.isEmpty() ? -1 : frames_.last().ms; }

    // Lets events run until no frame has come for quietMs (at most maxMs).
    void waitQuiet(int quietMs, int maxMs) {
        QElapsedTimer total;
        total.start();
        while (total.elapsed() < maxMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            const double last = frames_.isEmpty() ? 0 : frames_.last().ms;
            if (clock_.nsecsElapsed() / 1e6 - std::max(last, startedMs_) >= quietMs) return;
        }
    }
    void markStart() { startedMs_ = clock_.nsecsElapsed() / 1e6; }

    // The first frame at or after fromMs showing the final picture; -1 if none.
    double paintedAfter(double fromMs) const {
        if (frames_.isEmpty()) return -1;
        const size_t final = frames_.last().hash;
        for (const Frame& f : frames_)
            if (f.ms >= fromMs && f.hash == final) return f.ms;
        return -1;
    }
    // The first frame in [fromMs, toMs) with the given picture; -1 if none.
    double firstWith(size_t hash, double fromMs, double toMs) const {
        for (const Frame& f : frames_)
            if (f.ms >= fromMs && f.ms < toMs && f.hash == hash) return f.ms;
        return -1;
    }
    size_t finalHash() const { return frames_.isEmpty() ? 0 : frames_.last().hash; }
    // The first frame at or after fromMs that differs from the last before it.
    double firstChangeAfter(double fromMs) const {
        size_t before = 0;
        bool seen = false;
        for (const Frame& f : frames_) {
            if (f.ms < fromMs) {
                before = f.hash;
                seen = true;
            } else if (!seen || f.hash != before) {
                return f.ms;
            }
        }
        return -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_ && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)) hook();
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QQuickWidget*>(watched)) framePainted(w);
        return QObject::eventFilter(watched, event);
    }

private:
    void hook() {
        for (QQuickWidget* w : view_->findChildren<QQuickWidget*>()) {
            if (hooked_.contains(w)) continue;
            hooked_.insert(w);
            w->installEventFilter(this);
        }
    }

    // The render widget paints its latest frame into the window: that frame
    // is what reaches the screen.
    void framePainted(QQuickWidget* widget) {
        if (busy_) return;
        busy_ = true;
        const QImage image = widget->grabFramebuffer();
        busy_ = false;
        const double ms = clock_.nsecsElapsed() / 1e6;
        const size_t hash =
            qHash(QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        frames_.append({ms, hash});
    }

    QWebEngineView* view_;
    const QElapsedTimer& clock_;
    QSet<QQuickWidget*> hooked_;
    QList<Frame> frames_;
    bool busy_ = false;
    double startedMs_ = 0;
};
