// Saving the style being edited.

#include "common/FileMessages.h"
#include "editor/PoiskTochki.h"
#include "common/Product.h"
#include "seams/Seams.h"
#include "textfile/TextFile.h"
#include "editor/frmForma.h"

#include <QFile>
#include <QFileInfo>

namespace veltra {

namespace {

const QString& kTitle = product::EditorTitle;

// Why a file could not be opened for writing: something stands in the way at
// the path (a read-only file, a folder) or the folder refuses new files; or
// anything else, such as a folder that does not exist.
bool isAccessError(const QString& path) {
    const QFileInfo target(path);
    if (target.exists()) return true;
    const QFileInfo folder(target.absolutePath());
    return folder.isDir() && !folder.isWritable();
}

}  // namespace

void frmForma::SaveStyle(const QString& path) {
    const QFileInfo target(path);
    if (path != state_.StylePath && target.exists() && !target.isDir()) {
        const auto answer = seams::question(
            this, kTitle, filemsg::FileMessage(path, filemsg::AlreadyExists, filemsg::Quote::Apostrophes, 2),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning, QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
    }

    const QByteArray bytes = stylefile::StyleBytes(StyleOf(state_));
    const textfile::SaveResult saved = textfile::saveFile(path, bytes);
    if (saved == textfile::SaveResult::OpenFailed) {
        seams::message(this, kTitle,
                       filemsg::FileMessage(path, isAccessError(path) ? filemsg::WriteProtected : filemsg::CannotSave,
                                            filemsg::Quote::Apostrophes, 2),
                       QMessageBox::Critical);
        return;
    }
    if (saved == textfile::SaveResult::WriteFailed) {
        // Not saved whole (a full disk): the previous file stays as it was;
        // say so, and keep the caption and the file name as they were.
        seams::message(this, kTitle, filemsg::FileMessage(path, filemsg::CannotSave, filemsg::Quote::Apostrophes, 2),
                       QMessageBox::Critical);
        return;
    }
    state_.StylePath = path;
    setWindowTitle(Caption(path));
}

void frmForma::SaveStyleAs() {
    const QString name = state_.StylePath.isEmpty() ? QString() : FileTitle(state_.StylePath);
    QString path = apiOpenSave(true, name, StyleFilter);
    if (path.isEmpty()) return;
    if (PoiskTochki(path) == 0) path += QStringLiteral(".stl");
    SaveStyle(path);
}

}  // namespace veltra
