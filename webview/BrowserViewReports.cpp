// The reports of advertisement strips (which resources a page received) and
// the view's silent mode (no dialogs of the engine's own).

#include "webview/BrowserPage.h"
#include "webview/BrowserView.h"

#include <QChildEvent>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace {

bool isWebScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Resources a page received, for SetReportLoads. Both parts run in the
// program's isolated script world, so the page's own scripts neither see nor
// disturb them.
//
// The page's timing records list failed fetches too, and for another host's
// resources they hide whether a response came; so a resource counts when the
// timing shows a response start (same host, or a host that allows timing), or
// when its element (image, script, style sheet) fired "load", which a failed
// fetch never does. The listener is in place before the page's content arrives.
const QString kLoadListenerName = QStringLiteral("katalog-received-resources");
const QString kLoadListener = QStringLiteral(R"((function () {
  if (window.__received) return;
  var received = window.__received = [];
  // Load events of elements never reach the window: listen on the document.
  document.addEventListener('load', function (e) {
    var t = e.target;
    if (!t || !t.tagName) return;
    var tag = t.tagName.toLowerCase();
    if (tag === 'iframe' || tag === 'frame' || tag === 'object' || tag === 'embed') return;
    var u = t.currentSrc || t.src || t.href;
    if (u) received.push(String(u));
  }, true);
})();)");
const QString kReceivedResources = QStringLiteral(R"((function () {
  var out = (window.__received || []).slice();
  var list = performance.getEntriesByType('resource');
  for (var i = 0; i < list.length; i++)
    if (list[i].responseStart > 0) out.push(list[i].name);
  return out;
})())");

// Late resources (inserted by the page's scripts after loading) are looked for
// once more after this delay.
constexpr int kLateResourcesMs = 3000;

}  // namespace

void BrowserView::scheduleResourceReports(quint64 loadSerial) {
    reportResources(loadSerial);
    QTimer::singleShot(kLateResourcesMs, this, [this, loadSerial] { reportResources(loadSerial); });
}

void BrowserView::reportResources(quint64 loadSerial) {
    if (loadSerial != loadSerial_ || !reportLoads_) return;
    QPointer<BrowserView> self(this);
    page_->runJavaScript(kReceivedResources, QWebEngineScript::ApplicationWorld,
                         [self, loadSerial](const QVariant& result) {
                             if (!self || loadSerial != self->loadSerial_) return;
                             for (const QVariant& item : result.toList()) {
                                 const QString name = item.toString();
                                 if (!isWebScheme(QUrl(name).scheme()) || self->reported_.contains(name)) continue;
                                 self->reported_.insert(name);
                                 emit self->StatusTextChange(canonicalAddress(name));
                                 if (!self) return;
                             }
                         });
}

void BrowserView::SetSilent(bool silent) { page_->setSilent(silent); }

bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::ChildAdded) {
        // The engine's own dialogs are children of the view; watch them appear.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) child->installEventFilter(this);
        return false;
    }
    if (event->type() == QEvent::Show && page_ && page_->silent()) {
        if (auto* dialog = qobject_cast<QDialog*>(watched)) {
            // Answered at once, from the dialog's own event loop.
            QTimer::singleShot(0, dialog, [dialog] {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                if (box && box->icon() == QMessageBox::Information && box->button(QMessageBox::Yes))
                    box->done(QMessageBox::Yes);  // "leave this page?": the page goes
                else
                    dialog->reject();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool BrowserView::Silent() const { return page_->silent(); }

void BrowserView::SetReportLoads(bool on) {
    reportLoads_ = on;
    QWebEngineScriptCollection& scripts = page_->scripts();
    for (const QWebEngineScript& old : scripts.find(kLoadListenerName)) scripts.remove(old);
    if (!on) return;
    QWebEngineScript listener;
    listener.setName(kLoadListenerName);
    listener.setSourceCode(kLoadListener);
    listener.setWorldId(QWebEngineScript::ApplicationWorld);
    listener.setInjectionPoint(QWebEngineScript::DocumentCreation);
    listener.setRunsOnSubFrames(false);
    scripts.insert(listener);
}
