// Opening a style file for editing.

#include "common/FileMessages.h"
#include "editor/PoiskTochki.h"
#include "common/Product.h"
#include "editor/Preview.h"
#include "seams/Seams.h"
#include "editor/frmForma.h"
#include "editor/usrFont.h"

#include <QApplication>
#include <QFileInfo>

namespace veltra {

// An empty path means the dialog was cancelled; a name without an extension gets ".stl" before the
// file is opened.
void frmForma::OpenDialog() {
    QString path = apiOpenSave(false, QString(), StyleFilter);
    if (path.isEmpty()) return;
    if (PoiskTochki(path) == 0) path += QStringLiteral(".stl");
    OpenStyle(path);
}

void frmForma::OpenStyle(const QString& path) {
    const QString& title = product::EditorTitle;
    // The read fills a copy of the current style; state_ changes only after the read succeeds, so
    // a failed open leaves the edited style as it was.
    stylefile::Style style = StyleOf(state_);
    switch (stylefile::ReadEditorStyle(path, style)) {
    case stylefile::ReadResult::CannotOpen:
        // A file that exists but cannot be read is reported differently from a missing one.
        seams::message(this, title,
                       filemsg::FileMessage(path, QFileInfo::exists(path) ? filemsg::CannotOpen : filemsg::NotFound),
                       QMessageBox::Critical);
        return;
    case stylefile::ReadResult::NotAStyle:
        seams::message(this, title, filemsg::FileMessage(path, filemsg::NotAStyle),
                       QMessageBox::Critical);
        return;
    case stylefile::ReadResult::Ok:
        break;
    }
    state_.Elements = style.Elements;
    // ClassText and StyleLink are derived values, so they are rebuilt from the loaded ones.
    for (int i = 0; i < 4; ++i) AddClass(state_, i);
    state_.ColorLink = style.ColorLink;
    state_.StyleHover = style.StyleHover;
    state_.StyleLink = StyleLinkFor(state_.ColorLink);
    state_.StylePath = path;
    setWindowTitle(Caption(path));
    usrFont1->LoadStyle();
    // Lets the window repaint before the preview is rebuilt, holding back user input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ShowHTML();
}

}  // namespace veltra
