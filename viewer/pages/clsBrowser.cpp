#include "clsBrowser.h"

#include "BrowserView.h"
#include "Logging.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {
// Attach waits this long at most for the view's first document.
constexpr int kAttachTimeoutMs = 15000;
constexpr int kWriteTimeoutMs = 15000;
const QString kEmptyPage = QStringLiteral("<html><body></body></html>");
}  // namespace

void clsBrowser::Attach(BrowserView* view) {
    mBrowser = view;
    if (!mBrowser) return;
    mBrowser->SetCatalogueMode(true);
    mBrowser->Navigate(kEmptyPage);
    QElapsedTimer waited;
    waited.start();
    while (!mBrowser->HasDocument() && waited.elapsed() < kAttachTimeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!mBrowser->HasDocument()) qCInfo(lcKatalog) << "catalogue view has no document after" << kAttachTimeoutMs << "ms";
    WriteBrowser(kEmptyPage);
    mBrowser->show();
}

void clsBrowser::WriteBrowser(const QString& html) {
    state_.Writing = 1;
    QApplication::processEvents();
    if (mBrowser) {
        mBrowser->WriteDocument(html);
        // A page that did not load keeps the old one on screen; the user can go on.
        if (!mBrowser->WaitForWrite(kWriteTimeoutMs)) qCInfo(lcKatalog) << "page not shown:" << html.size() << "characters";
    }
    state_.Writing = 0;
}
