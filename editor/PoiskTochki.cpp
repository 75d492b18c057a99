/*
 * Scans the path backwards for the extension's dot and gives up at a separator: "ab/c.stl" gives
 * 5.
 */
#include "editor/PoiskTochki.h"

#include "editor/EditorState.h"

namespace veltra {

qint32 PoiskTochki(const QString& path) {
    for (qsizetype i = path.size(); i >= 4; --i) {
        const QChar c = path[i - 1];
        if (IsSeparator(c)) return 0;
        if (c == QLatin1Char('.')) return static_cast<qint32>(i);
    }
    return 0;
}

}  // namespace veltra
