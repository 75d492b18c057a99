#include "webview/BrowserPage.h"

#include "webview/PageSchemeHandler.h"

#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>

namespace {
// Refuses every request of a locked-down page except the main frame's own
// written pages: no image, frame, style sheet, font, media, prefetch, ping or
// icon from anywhere. The written pages carry texts of the price list as they
// stand, and those must never make the program reach outside.
class LockedDownRequests : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const bool ownPage = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
                             PageSchemeHandler::isOwnPage(info.requestUrl());
        if (!ownPage) info.block(true);
    }
};
}  // namespace

BrowserPage::BrowserPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
    // There is no one to ask: certificate problems and permission requests are
    // refused rather than left hanging.
    connect(this, &QWebEnginePage::certificateError, this,
            [](const QWebEngineCertificateError& error) {
                auto e = error;
                e.rejectCertificate();
            });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
}

void BrowserPage::loadOwn(const QUrl& url) {
    ownPending_.append(url);
    if (ownPending_.size() > 16) ownPending_.removeFirst();
    load(url);
}

void BrowserPage::setLockedDown(bool on) {
    lockedDown_ = on;
    if (on && !guard_) guard_ = new LockedDownRequests(this);
    setUrlRequestInterceptor(on ? guard_ : nullptr);
    settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, !on);
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!isMainFrame) return !lockedDown_;
    if (type == NavigationTypeTyped) {
        const qsizetype own = ownPending_.indexOf(url);
        if (own >= 0) {
            ownPending_.remove(0, own + 1);
            return true;
        }
    }
    // Only the user's own click may lead anywhere from a locked-down page.
    if (lockedDown_ && type != NavigationTypeLinkClicked) return false;
    bool cancel = false;
    if (type == NavigationTypeLinkClicked) {
        // A link click: the page is kept for now and the event is raised from the
        // event loop, outside the engine's navigation machinery, so that its
        // handler may write pages, wait and run dialogs. If it does not cancel,
        // the receiver starts the navigation again as its own.
        QTimer::singleShot(0, this, [this, url] {
            bool cancelled = false;
            emit navigationRequested(url, &cancelled, true);
        });
        return false;
    }
    emit navigationRequested(url, &cancel, false);
    return !cancel;
}

namespace {
// Receives the first navigation of a window a page asked for and hands its
// address over instead of loading it.
class RelayPage : public QWebEnginePage {
public:
    RelayPage(QWebEngineProfile* profile, QObject* parent, bool clicksOnly, std::function<void(const QUrl&)> forward)
        : QWebEnginePage(profile, parent), clicksOnly_(clicksOnly), forward_(std::move(forward)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (isMainFrame && forward_) {
            auto forward = std::move(forward_);
            forward_ = nullptr;
            if (!clicksOnly_ || type == NavigationTypeLinkClicked) forward(url);
            deleteLater();
        }
        return false;
    }

private:
    bool clicksOnly_;
    std::function<void(const QUrl&)> forward_;
};
}  // namespace

QWebEnginePage* BrowserPage::createWindow(WebWindowType) {
    // A link or script asking for a new window opens its address in this view,
    // as a navigation of the user's.
    return new RelayPage(profile(), this, lockedDown_, [this](const QUrl& url) {
        QTimer::singleShot(0, this, [this, url] {
            bool cancelled = false;
            emit navigationRequested(url, &cancelled, true);
        });
    });
}

void BrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg) {
    if (!silent_) QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool BrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) {
    if (silent_) return false;
    return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool BrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                                   QString* result) {
    if (silent_) return false;
    return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                     const QStringList& acceptedMimeTypes) {
    if (silent_) return {};
    return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}
