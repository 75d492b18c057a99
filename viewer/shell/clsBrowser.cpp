#include "viewer/shell/clsBrowser.h"

#include "webview/BrowserView.h"
#include "common/Logging.h"

#include <QApplication>

namespace {
constexpr int kWriteTimeoutMs = 15000;
const QString kEmptyPage = QStringLiteral("<html><body></body></html>");
}  // namespace

void clsBrowser::Attach(BrowserView* view) {
    mBrowser = view;
    if (!mBrowser) return;
    mBrowser->SetCatalogueMode(true);
    // The view's first document is the empty written page itself. It is not
    // waited for: the first page the program writes next replaces it, and
    // waiting would only hold that page back.
    mBrowser->WriteDocument(kEmptyPage);
    mBrowser->show();
}

void clsBrowser::WriteBrowser(const QString& html) {
    // Long work keeps the flag up for its whole run (frmForma::RunWork): a
    // page written in its course leaves it as it found it.
    const qint32 writing = state_.Writing;
    state_.Writing = 1;
    QApplication::processEvents();
    if (mBrowser) {
        mBrowser->WriteDocument(html);
        // A page that did not load keeps the old one on screen; the user can go on.
        if (!mBrowser->WaitForWrite(kWriteTimeoutMs)) qCInfo(lcKatalog) << "page not shown:" << html.size() << "characters";
    }
    state_.Writing = writing;
}

void clsBrowser::WriteProgress(const QString& html) {
    if (mBrowser) mBrowser->WriteDocument(html);
}
