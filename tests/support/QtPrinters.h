/*
 * Gives GoogleTest PrintTo overloads for Qt strings, byte arrays and string lists, so a failed
 * expectation shows quoted text rather than raw bytes.
 */
#pragma once
// Readable failure output for Qt types in GoogleTest.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <ostream>

// Declared in the namespace of the Qt types, which may be the global one, so that lookup by
// argument type finds them.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
inline void PrintTo(const QByteArrayView& b, std::ostream* os) { *os << '"' << b.toByteArray().toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[';
    for (const auto& s : l) *os << '"' << s.toStdString() << "\" ";
    *os << ']';
}
QT_END_NAMESPACE
