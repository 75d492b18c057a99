#pragma once
// The import's messages. File messages name the path in double quotes.

#include <QString>

namespace priceimport {

// "Файл" + blank + the path in double quotes + blank + reason.
inline QString fileMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Файл") + QLatin1Char(' ') + QLatin1Char('"') + path + QLatin1Char('"') +
           QLatin1Char(' ') + reason;
}
inline const QString kNotFound = QStringLiteral("не найден.");
inline const QString kCannotOpen = QStringLiteral("открыть не возможно.");
inline const QString kCannotSave = QStringLiteral("сохранить не возможно.");
inline const QString kNoGoods = QStringLiteral("Информация о дисках не найдена, обратитесь к автору программу.");
inline const QString kReadError = QStringLiteral("прочитать не возможно.");
inline const QString kIncomplete = QStringLiteral("загружен не полностью: в нём нет окончания прайс-листа.");
inline const QString kBusy = QStringLiteral(
    "Каталог сейчас обновляет другая копия программы. Дождитесь окончания и повторите обновление.");

}  // namespace priceimport
