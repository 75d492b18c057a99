// Loading a style file of the folder "Стиль" into the style texts of the pages.

#include "common/FileMessages.h"
#include "common/Product.h"
#include "stylefile/StyleFile.h"
#include "viewer/shell/frmForma.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

void frmForma::OpenStyle(const QString& name) {
    const QString path = state_.AppPath + product::StyleFolder + QDir::separator() + name;
    // A file that ends early keeps, for the link and hover colours, what is in use.
    stylefile::ViewerStyleTexts style{state_.StyleText, state_.StyleLink, state_.StyleHover};
    switch (stylefile::ReadViewerStyle(path, style)) {
    case stylefile::ReadResult::CannotOpen:
        Message(filemsg::FileMessage(path, QFileInfo::exists(path) ? filemsg::CannotOpen : filemsg::NotFound),
                Icon::Critical);
        return;
    case stylefile::ReadResult::NotAStyle:
        Message(filemsg::FileMessage(path, filemsg::NotAStyle), Icon::Critical);
        return;
    case stylefile::ReadResult::Ok:
        break;
    }
    state_.StyleText = style.StyleText;
    state_.StyleLink = style.StyleLink;
    state_.StyleHover = style.StyleHover;
    state_.StyleFile = QFileInfo(path).fileName();
    MenuStyle->setText(QStringLiteral("Выбор стиля (") + state_.StyleFile + QStringLiteral(")"));
    QApplication::processEvents();
    if (state_.ShownPage > 0) ReShow();
}
