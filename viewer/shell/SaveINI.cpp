#include "common/Logging.h"
#include "common/Product.h"
#include "textfile/TextFile.h"
#include "viewer/shell/frmForma.h"

// Saves the name of the style in use for the next start. Failures are silent:
// the next start then falls back to whatever is there (a failed save leaves the
// previous file whole), or the default style.
void frmForma::SaveINI() {
    QByteArray bytes;
    textfile::appendTextLine(bytes, state_.StyleFile);
    const QString path = state_.PathKatalog + product::OptionsFile;
    if (textfile::saveFile(path, bytes) != textfile::SaveResult::Saved)
        qCInfo(lcKatalog) << "style in use not saved:" << path;
}
