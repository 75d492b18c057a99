/*
 * Assembles a file message from the quoted path, the requested number of blanks and the reason.
 */
#include "common/FileMessages.h"

namespace filemsg {

QString FileMessage(const QString& path, QStringView reason, Quote quote, int blanks) {
    // The apostrophe style doubles the mark.
    const QString q = quote == Quote::Apostrophes ? QStringLiteral("''") : QStringLiteral("\"");
    return QStringLiteral("Файл ") + q + path + q + QString(blanks, QLatin1Char(' ')) + reason.toString();
}

}  // namespace filemsg
