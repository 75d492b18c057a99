#include "webview/BrowserView.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "webview/Addresses.h"
#include "webview/BrowserPage.h"
#include "webview/LoadReporter.h"
#include "webview/SilentDialogs.h"
#include "webview/CatalogueInputFilter.h"
#include "textfile/Cp1251.h"
#include "webview/PageSchemeHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

quint64 nextViewId() {
    static quint64 id = 0;
    return ++id;
}

const QString kEmptyDocument = QStringLiteral("<html><body></body></html>");


// The engine's error code of a navigation that another one cut off.
constexpr int kAborted = -3;
constexpr int kMaxWriteRestarts = 3;

}  // namespace

BrowserView::BrowserView(QWidget* parent) : QWidget(parent), id_(nextViewId()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new QWebEngineView(this);
    page_ = new BrowserPage(QWebEngineProfile::defaultProfile(), this);
    view_->setPage(page_);
    layout->addWidget(view_);
    setFocusProxy(view_);
    inputFilter_ = new CatalogueInputFilter(view_);
    new SilentDialogs(view_, page_);
    reporter_ = new LoadReporter(page_, this);
    connect(reporter_, &LoadReporter::reported, this, &BrowserView::StatusTextChange);

    PageSchemeHandler::instance();

    connect(page_, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { emit StatusTextChange(canonicalAddress(url)); });
    connect(page_, &BrowserPage::navigationRequested, this, &BrowserView::onNavigationRequested);
    connect(page_, &QWebEnginePage::loadingChanged, this, &BrowserView::onLoadingChanged);
    connect(page_, &QWebEnginePage::urlChanged, this, &BrowserView::keepOwnPage);
}

BrowserView::~BrowserView() {
    PageSchemeHandler::instance()->release(id_);
    // The view lets go of the page before the page goes.
    delete view_;
    view_ = nullptr;
    delete page_;
    page_ = nullptr;
}

void BrowserView::registerSchemes() { PageSchemeHandler::registerScheme(); }

void BrowserView::prepareApplication() {
#ifdef Q_OS_UNIX
    if (geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
    }
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    registerSchemes();
}

QWebEnginePage* BrowserView::page() const { return page_; }


void BrowserView::Navigate(const QString& address) {
    const QString text = address.trimmed();
    if (text.startsWith(QLatin1String("about:"), Qt::CaseInsensitive)) {
        // "about:" + a whole document: that document is the page.
        QString document = text.mid(6);
        if (document.isEmpty() || document.compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0)
            document = kEmptyDocument;
        startOwn(PageSchemeHandler::instance()->publish(id_, cp1251::encodeWithReferences(document)));
        return;
    }
    // Addresses from the price list may carry spaces and Cyrillic unencoded.
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && webaddress::isWebScheme(scheme)) {
        startOwn(url);
    } else if (url.isValid() && scheme == QLatin1String("file")) {
        startOwn(localFileAddress(url.toLocalFile()));
    } else if (!text.isEmpty() && !text.contains(QLatin1Char('<')) && QDir::isAbsolutePath(text)) {
        startOwn(localFileAddress(text));
    } else {
        // An address that leads nowhere still leaves the view with a document.
        startOwn(PageSchemeHandler::instance()->publish(id_, cp1251::encode(kEmptyDocument)));
    }
}

QUrl BrowserView::localFileAddress(const QString& path) {
    // An HTML file keeps its own address, so that what it refers to beside it
    // loads; any other file (the editor's preview ends in ".bak") would not be
    // taken for HTML by the engine, so its bytes are served as an HTML page.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) return QUrl::fromLocalFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QUrl::fromLocalFile(path);  // the engine's error page
    return PageSchemeHandler::instance()->publish(id_, file.readAll());
}

void BrowserView::WriteDocument(const QString& html) {
    // Characters without a windows-1251 code travel as character references,
    // so they still show.
    writeUrl_ = PageSchemeHandler::instance()->publish(id_, cp1251::encodeWithReferences(html));
    writePending_ = true;
    writeStarted_ = false;
    lastWriteOk_ = false;
    writeRestarts_ = 0;
    startOwn(writeUrl_);
}

void BrowserView::startOwn(const QUrl& url) {
    ownUrl_ = url;
    loadPending_ = true;
    loadStarted_ = false;
    if (inEngineCallback_ > 0) {
        // Starting a navigation while the engine waits for a navigation decision
        // would pull that navigation from under it; start right after.
        heldLoads_.append(url);
        return;
    }
    page_->loadOwn(url);
}

void BrowserView::onNavigationRequested(const QUrl& url, bool* cancel, bool deferred) {
    const QString address = url.toString(QUrl::FullyEncoded);
    if (deferred) {
        bool cancelled = false;
        emit BeforeNavigate(address, &cancelled);
        // The navigation the page was held on goes ahead now, unless the view
        // is the catalogue's: that one shows nothing but the program's pages,
        // so a click the handler leaves alone (one during a write) is dropped.
        if (!cancelled && !catalogueMode_) page_->loadOwn(url);
        return;
    }
    ++inEngineCallback_;
    emit BeforeNavigate(address, cancel);
    --inEngineCallback_;
    if (inEngineCallback_ == 0 && !heldLoads_.isEmpty()) {
        const QList<QUrl> held = std::exchange(heldLoads_, {});
        QTimer::singleShot(0, this, [this, held] {
            for (const QUrl& u : held) page_->loadOwn(u);
        });
    }
}

void BrowserView::keepOwnPage(const QUrl& url) {
    // The catalogue view never leaves the program's pages. Some addresses
    // ("about:blank") the engine takes inside the page, without asking
    // whether it may navigate: the program's page is put back at once.
    auto own = [this](const QUrl& u) { return u == ownUrl_ || PageSchemeHandler::isOwnPage(u); };
    if (!catalogueMode_ || url.isEmpty() || ownUrl_.isEmpty() || own(url)) return;
    QTimer::singleShot(0, this, [this, own] {
        if (!own(page_->url())) page_->loadOwn(ownUrl_);
    });
}

bool BrowserView::restartInterruptedWrite(const QWebEngineLoadingInfo& info) {
    // In the catalogue nothing but the program's own loads may navigate, so a
    // write that did not get through was cut off by a click or by something the
    // page tried (both refused; the engine then reports the end of that refused
    // navigation, not of the write). The written page must still end up on screen:
    // the write starts again, a few times at most.
    if (!catalogueMode_ || !writePending_ || writeRestarts_ >= kMaxWriteRestarts) return false;
    if (PageSchemeHandler::isOwnPage(info.url()) && info.url() != writeUrl_) {
        // The end of an older write that a newer one replaced is no
        // interruption. But a write handed to the engine while an older one
        // was about to show can vanish without a word: when the older one
        // ends before the newer one has started, the newer one starts again.
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || writeStarted_) return false;
        ++writeRestarts_;
        const QUrl url = writeUrl_;
        QTimer::singleShot(0, this, [this, url] {
            if (writePending_ && !writeStarted_ && url == writeUrl_) startOwn(url);
        });
        return false;
    }
    const bool cutOff = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus ||
                        (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() == kAborted);
    if (!cutOff) return false;
    ++writeRestarts_;
    const QUrl url = writeUrl_;
    QTimer::singleShot(0, this, [this, url] {
        if (writePending_ && url == writeUrl_) startOwn(url);
    });
    return true;
}

void BrowserView::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (restartInterruptedWrite(info)) return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        if (loadPending_) loadStarted_ = true;
        if (writePending_ && info.url() == writeUrl_) writeStarted_ = true;
        reporter_->pageStarted();
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        if (writePending_ && info.url() == writeUrl_) {
            writePending_ = false;
            lastWriteOk_ = false;
            emit DocumentWritten(false);
        }
        if (loadStarted_) loadPending_ = false;
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
    hasDocument_ = true;
    if (loadStarted_) loadPending_ = false;
    if (writePending_ && info.url() == writeUrl_) {
        writePending_ = false;
        lastWriteOk_ = ok;
        emit DocumentWritten(ok);
    }
    emit LoadFinished(ok);
    if (ok) reporter_->pageLoaded(info.url());
}

bool BrowserView::waitUntil(const std::function<bool()>& done, int ms) {
    if (done()) return true;
    if (inEngineCallback_ > 0) return false;
    const QPointer<BrowserView> self(this);
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto check = [&] {
        if (done()) loop.quit();
    };
    const auto c1 = connect(page_, &QWebEnginePage::loadingChanged, &loop, check, Qt::QueuedConnection);
    const auto c2 = connect(this, &BrowserView::DocumentWritten, &loop, check, Qt::QueuedConnection);
    timeout.start(ms);
    loop.exec();
    if (!self) return false;  // the view was closed while events ran
    disconnect(c1);
    disconnect(c2);
    return done();
}

bool BrowserView::WaitForWrite(int ms) {
    const bool finished = waitUntil([this] { return !writePending_; }, ms);
    return finished && lastWriteOk_;
}

bool BrowserView::WaitForLoad(int ms) {
    return waitUntil([this] { return !loadPending_; }, ms);
}

void BrowserView::SetSilent(bool silent) { page_->setSilent(silent); }

bool BrowserView::Silent() const { return page_->silent(); }

void BrowserView::SetReportLoads(bool on) { reporter_->setActive(on); }

bool BrowserView::ReportLoads() const { return reporter_->active(); }

void BrowserView::SetAccessibleName(const QString& name, const QString& description) {
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(view_)}) {
        w->setAccessibleName(name);
        w->setAccessibleDescription(description);
    }
    nameInputWidget();
    view_->installEventFilter(this);
}

void BrowserView::nameInputWidget() {
    for (QWidget* w : view_->findChildren<QWidget*>()) {
        w->setAccessibleName(accessibleName());
        w->setAccessibleDescription(accessibleDescription());
    }
}

bool BrowserView::eventFilter(QObject* watched, QEvent* event) {
    // The engine replaces its input widget when a page's renderer changes.
    if (watched == view_ && event->type() == QEvent::ChildPolished) nameInputWidget();
    return QWidget::eventFilter(watched, event);
}

void BrowserView::SetCatalogueMode(bool on) {
    catalogueMode_ = on;
    // The catalogue pages carry the price list's texts unescaped: never run them.
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !on);
    page_->setLockedDown(on);
    view_->setContextMenuPolicy(on ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    view_->setAcceptDrops(!on);
    inputFilter_->setActive(on);
}
