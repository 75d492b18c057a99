// The preview: the sample page of the current element, written to the preview
// file and shown from there.

#include "webview/BrowserView.h"
#include "textfile/Cp1251.h"
#include "editor/Preview.h"
#include "textfile/TextFile.h"
#include "editor/frmForma.h"

#include <QApplication>

namespace veltra {

void frmForma::ShowHTML() {
    AddClass(state_, state_.TekElement);
    const QString page = state_.TekElement > 1 ? ShowRazdel(state_) : ShowTovary(state_);
    QByteArray bytes = cp1251::encode(page);
    bytes.append("\r\n", 2);
    const QString path = PreviewFile(state_);
    const bool written = textfile::saveFile(path, bytes) == textfile::SaveResult::Saved;
    // Let the window repaint; input waits, so that a keystroke cannot start a
    // second rebuild inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (written)
        Browser->Navigate(path);
    else
        // Without a writable style folder the preview would show a stale file or
        // nothing at all: show the page itself instead.
        Browser->WriteDocument(page);
}

}  // namespace veltra
