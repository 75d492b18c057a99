#pragma once
// The embedded browser view of both programs: a widget holding a Qt WebEngine
// view. It loads addresses, writes whole pages (encoded once as windows-1251),
// reports the link under the pointer as status text and raises an event before
// every navigation the program did not start itself, with a cancel flag.
//
// Call BrowserView::prepareApplication() in main() before the QApplication is
// created.

#include "webview/Addresses.h"

#include <functional>
#include <QString>
#include <QUrl>
#include <QWidget>

class BrowserPage;
class CatalogueInputFilter;
class LoadReporter;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineView;

class BrowserView : public QWidget {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);
    ~BrowserView() override;

    // Registers the program's page scheme with the engine; before QApplication.
    static void registerSchemes();

    // Everything a program's main() does before creating its QApplication for
    // the browser engine: the page scheme, shared GL contexts, and, for the
    // superuser (whom the engine's sandbox refuses), "--no-sandbox".
    static void prepareApplication();

    // Loads an address: an HTTP(S) or file address; a local file path (shown as
    // HTML whatever its extension); "about:" followed by a whole HTML document
    // (its meta refresh is honoured); anything else leads nowhere and leaves an
    // empty document. The program's own navigation: no BeforeNavigate.
    void Navigate(const QString& address);

    // True once a navigation or write has produced a document (an engine error
    // page for a failed load counts).
    bool HasDocument() const { return hasDocument_; }

    // Replaces the whole page with `html` (a complete document, declaring
    // windows-1251), shown from its top. Completes asynchronously: DocumentWritten
    // follows when the written page has loaded. No BeforeNavigate is raised.
    void WriteDocument(const QString& html);

    // True from WriteDocument until its page has loaded (or failed).
    bool IsWriting() const { return writePending_; }

    // Lets events run until the last write has loaded or `ms` have passed;
    // true when the written page is shown. Inside a BeforeNavigate handler that
    // the engine raised synchronously it cannot wait and returns false at once.
    bool WaitForWrite(int ms = 30000);

    // Lets events run until the last Navigate has finished loading (successfully
    // or with an error page) or `ms` have passed; true when it finished.
    bool WaitForLoad(int ms = 30000);

    // No dialogs of the view's own: script alerts, confirms and prompts (they
    // answer "no"), file pickers, and any other dialog the engine would open over
    // the view (colour chooser, "leave this page?", which lets the page go).
    // Certificate errors and permission requests are always refused without asking.
    void SetSilent(bool silent);
    bool Silent() const;

    // The catalogue tab's view: scripts never run, nothing but the written page
    // loads (no image, frame, style sheet or font from anywhere), no key reaches
    // the view's own commands, no context menu, no text selection. Only a link
    // the user clicks raises BeforeNavigate, and the view never leaves the
    // program's pages: a click the handler does not cancel is dropped.
    void SetCatalogueMode(bool on);
    bool CatalogueMode() const { return catalogueMode_; }

    // For advertisement strips: after a successful load, the page's address and
    // the addresses of the resources it received are reported as status texts.
    void SetReportLoads(bool on);
    bool ReportLoads() const;

    // The name (and description) screen readers give the view: the view, the
    // engine's widget in it and the widget that takes its input all carry it,
    // the last one also once the engine creates it anew.
    void SetAccessibleName(const QString& name, const QString& description);

    QWebEngineView* webView() const { return view_; }
    QWebEnginePage* page() const;

    // The canonical form of a link address as reported in status texts: a URL
    // made of a host only ends in "/".
    static QString canonicalAddress(const QString& address) { return webaddress::canonical(address); }

signals:
    // The address of the link under the pointer (canonical), empty when the
    // pointer leaves it; with SetReportLoads also loaded pages and resources.
    void StatusTextChange(const QString& text);

    // Raised before a navigation of the main frame that the program did not
    // start (link clicks, form submissions, page redirects, history moves).
    // For a link click it comes after that link's status text and from the event
    // loop, so a handler may write pages and wait. Setting *cancel keeps the page.
    void BeforeNavigate(const QString& url, bool* cancel);

    // A written page has finished loading (ok false when it failed).
    void DocumentWritten(bool ok);

    // A load of the main frame has ended (after navigations and writes alike).
    void LoadFinished(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameInputWidget();
    void startOwn(const QUrl& url);
    QUrl localFileAddress(const QString& path);
    void onNavigationRequested(const QUrl& url, bool* cancel, bool deferred);
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void keepOwnPage(const QUrl& url);
    bool restartInterruptedWrite(const QWebEngineLoadingInfo& info);
    bool waitUntil(const std::function<bool()>& done, int ms);

    quint64 id_;
    QWebEngineView* view_ = nullptr;
    BrowserPage* page_ = nullptr;
    CatalogueInputFilter* inputFilter_ = nullptr;

    bool hasDocument_ = false;
    bool catalogueMode_ = false;

    // Writes and loads of the program.
    QUrl ownUrl_;  // the page the program last wrote or loaded
    QUrl writeUrl_;
    bool writePending_ = false;
    bool writeStarted_ = false;  // the engine has begun loading the last write
    bool lastWriteOk_ = false;
    int writeRestarts_ = 0;
    bool loadPending_ = false;
    bool loadStarted_ = false;

    // While the engine waits synchronously for a BeforeNavigate answer, own
    // loads are held back until it has its answer.
    int inEngineCallback_ = 0;
    QList<QUrl> heldLoads_;

    LoadReporter* reporter_ = nullptr;
};
