#pragma once
// The import's messages. File messages name the path in double quotes.

#include "common/FileMessages.h"

#include <QString>

namespace priceimport {

// "Файл" + blank + the path in double quotes + blank + reason.
inline QString fileMessage(const QString& path, QStringView reason) {
    return filemsg::FileMessage(path, reason, filemsg::Quote::DoubleQuote);
}
inline constexpr QStringView kNotFound = filemsg::NotFound;
inline constexpr QStringView kCannotOpen = filemsg::CannotOpen;
inline constexpr QStringView kCannotSave = filemsg::CannotSave;
inline const QString kNoGoods = QStringLiteral("Информация о дисках не найдена, обратитесь к автору программу.");
inline constexpr QStringView kReadError = filemsg::CannotRead;
inline constexpr QStringView kIncomplete = filemsg::Incomplete;
inline const QString kBusy = QStringLiteral(
    "Каталог сейчас обновляет другая копия программы. Дождитесь окончания и повторите обновление.");

// Said once after an import of a UTF-8 price list with damaged bytes.
inline QString replacedMessage(const QString& path, qint64 count) {
    return QStringLiteral("В файле \"") + path + QStringLiteral("\" заменено знаком \"?\" неверных последовательностей UTF-8: ") +
           QString::number(count) + QLatin1Char('.');
}

}  // namespace priceimport
