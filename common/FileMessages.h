#pragma once
// The messages both programs show about a file: "Файл " + the path in quotes
// + what is wrong with it. Most name the path between doubled apostrophes;
// the price-list import and the partner ID dialog use a double quote.

#include <QString>
#include <QStringView>

namespace filemsg {

enum class Quote { Apostrophes, DoubleQuote };

// "Файл " + quote + path + quote + `blanks` blanks + reason.
QString FileMessage(const QString& path, QStringView reason, Quote quote = Quote::Apostrophes, int blanks = 1);

// The reasons, as the programs word them.
inline constexpr QStringView NotFound = u"не найден.";
inline constexpr QStringView CannotOpen = u"открыть не возможно.";
inline constexpr QStringView CannotRead = u"прочитать не возможно.";
inline constexpr QStringView CannotSave = u"сохранить не возможно.";
inline constexpr QStringView WriteProtected = u"защищён от записи.";
inline constexpr QStringView NotAStyle = u"не подходит к программе.";
inline constexpr QStringView AlreadyExists = u"уже существует.\r\nЗаменить его?";
inline constexpr QStringView Incomplete = u"загружен не полностью: в нём нет окончания прайс-листа.";

}  // namespace filemsg
