// The open and save dialogs of the style files.

#include "seams/Seams.h"
#include "editor/frmForma.h"

#include <QDir>

namespace veltra {

QString frmForma::apiOpenSave(bool save, const QString& name, const QString& filter) {
    QStringList filters;
    if (!filter.isEmpty()) filters << filter;
    filters << QStringLiteral("All Files (*.*)");
    // The dialog opens in PathStyle with the name already in its name field.
    const QString start = state_.PathStyle + name;
    const std::optional<QString> chosen =
        save ? seams::getSaveFileName(this, QStringLiteral("Сохранить как"), start, filters)
             // The open dialog takes a name that does not exist: ".stl" is
             // added afterwards, and a missing file is the program's own message.
             : seams::getOpenFileName(this, QStringLiteral("Открыть"), start, filters, false);
    if (!chosen || chosen->isEmpty()) return {};
    const QString path = QDir::toNativeSeparators(*chosen);
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path[i])) {
            state_.PathStyle = path.left(i + 1);
            break;
        }
    }
    return path;
}

}  // namespace veltra
