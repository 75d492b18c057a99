#pragma once

#include <QString>

namespace veltra {

// The position (from 1) of the dot that starts the extension of the file name
// in path, or 0 when the name has none. The first three characters are never
// looked at (a drive such as "C:\").
qint32 PoiskTochki(const QString& path);

}  // namespace veltra
