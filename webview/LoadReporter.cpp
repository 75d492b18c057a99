#include "webview/LoadReporter.h"

#include "webview/Addresses.h"

#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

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

LoadReporter::LoadReporter(QWebEnginePage* page, QObject* parent) : QObject(parent), page_(page) {}

void LoadReporter::setActive(bool on) {
    active_ = on;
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

void LoadReporter::pageStarted() {
    ++serial_;
    reported_.clear();
}

void LoadReporter::pageLoaded(const QUrl& url) {
    if (!active_ || !webaddress::isWebScheme(url.scheme())) return;
    emit reported(webaddress::canonical(url.toString()));
    const quint64 serial = serial_;
    reportResources(serial);
    QTimer::singleShot(kLateResourcesMs, this, [this, serial] { reportResources(serial); });
}

void LoadReporter::reportResources(quint64 serial) {
    if (serial != serial_ || !active_) return;
    QPointer<LoadReporter> self(this);
    page_->runJavaScript(kReceivedResources, QWebEngineScript::ApplicationWorld,
                         [self, serial](const QVariant& result) {
                             if (!self || serial != self->serial_) return;
                             for (const QVariant& item : result.toList()) {
                                 const QString name = item.toString();
                                 if (!webaddress::isWebScheme(QUrl(name).scheme()) || self->reported_.contains(name))
                                     continue;
                                 self->reported_.insert(name);
                                 emit self->reported(webaddress::canonical(name));
                                 if (!self) return;
                             }
                         });
}
