#pragma once
// The page of a BrowserView: decides navigations and keeps the engine's own
// dialogs away while the view is silent.

#include <QSet>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineUrlRequestInterceptor;

class BrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    BrowserPage(QWebEngineProfile* profile, QObject* parent);

    void setSilent(bool silent) { silent_ = silent; }
    bool silent() const { return silent_; }

    // The catalogue's lock-down: the page loads nothing but the program's own
    // loads (every subresource and frame is refused), and the only navigation
    // it reports is a link the user clicked; redirects, refreshes, form
    // submissions and history moves are dropped without a word.
    void setLockedDown(bool on);

    // Loads `url` as the program's own navigation: it is not reported as a
    // navigation event.
    void loadOwn(const QUrl& url);

signals:
    // A navigation of the main frame that the program did not start itself.
    // `deferred` is true when the page has already been kept and the navigation
    // must be started again by the receiver if it is not cancelled.
    void navigationRequested(const QUrl& url, bool* cancel, bool deferred);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    bool silent_ = false;
    bool lockedDown_ = false;
    QWebEngineUrlRequestInterceptor* guard_ = nullptr;
    // Addresses handed to the engine by loadOwn whose navigation request has not come yet.
    QList<QUrl> ownPending_;
};
