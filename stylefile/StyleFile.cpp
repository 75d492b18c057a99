/*
 * StyleBytes writes a style, and the editor's and the viewer's readers read it back through the
 * same afterMarker and readElement steps, so they consume lines in the order StyleBytes writes
 * them. The two readers differ only in where the values go. The editor fills four separate
 * elements. The viewer reuses one StyleElement and turns it into a declaration string after each
 * element. Both work on a copy and assign it to the caller's object at the end; a rejected marker
 * returns before anything is touched.
 */
#include "stylefile/StyleFile.h"

#include "textfile/Cp1251.h"
#include "textfile/TextFile.h"

#include <QFile>
#include <limits>
#include <optional>

namespace stylefile {

bool operator==(const StyleElement& a, const StyleElement& b) {
    return a.Size == b.Size && a.FontName == b.FontName && a.Color == b.Color && a.Bold == b.Bold &&
           a.Oblique == b.Oblique;
}

bool operator==(const Style& a, const Style& b) {
    return a.Elements == b.Elements && a.ColorLink == b.ColorLink && a.StyleHover == b.StyleHover;
}

namespace {

// The value is taken by copy so that the caller's string is not changed; "a\r\nb" is written as "a
// b".
void appendValue(QByteArray& out, QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    textfile::appendTextLine(out, QStringView(value));
}

void appendFlag(QByteArray& out, qint32 flag) {
    // A flag is written as a decimal line, -3 as "-3\r\n", without passing through the text
    // encoding.
    out.append(QByteArray::number(flag));
    out.append("\r\n", 2);
}

// Reads the file whole; nullopt when it cannot be opened or read.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // The read is checked after readAll, so a file that cannot be read in full is rejected rather
    // than taken in part.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

// Positions a reader after the marker line; nullopt when line 1 is not the marker.
std::optional<textfile::TextReader> afterMarker(const QByteArray& bytes) {
    textfile::TextReader reader(bytes);
    const auto first = reader.lineBytes();
    // The whole first line is compared as windows-1251 bytes, so a marker with anything around it
    // is not a style.
    if (!first || *first != cp1251::encode(StyleMarker)) return std::nullopt;
    return reader;
}

// The reading steps both programs share. A value the file does not hold leaves
// its target alone.
void readText(textfile::TextReader& reader, QString& target) {
    if (auto line = reader.line()) target = *line;
}

void readFlag(textfile::TextReader& reader, qint32& target) {
    const auto number = reader.numberField();
    // A missing number leaves the target as it is, and so does one outside qint32; 2147483648
    // leaves it unchanged.
    if (number && *number >= std::numeric_limits<qint32>::min() && *number <= std::numeric_limits<qint32>::max())
        target = static_cast<qint32>(*number);
}

void readElement(textfile::TextReader& reader, StyleElement& element) {
    // This order must match the writing loop in StyleBytes; swapping two steps would shift every
    // later value.
    readText(reader, element.Color);
    readText(reader, element.FontName);
    readFlag(reader, element.Oblique);
    readFlag(reader, element.Bold);
    readText(reader, element.Size);
}

}  // namespace

QByteArray StyleBytes(const Style& style) {
    QByteArray out;
    appendValue(out, StyleMarker);
    for (const StyleElement& e : style.Elements) {
        appendValue(out, e.Color);
        appendValue(out, e.FontName);
        appendFlag(out, e.Oblique);
        appendFlag(out, e.Bold);
        appendValue(out, e.Size);
    }
    appendValue(out, style.ColorLink);
    appendValue(out, style.StyleHover);
    out.append("\r\n", 2);
    return out;
}

ReadResult ReadEditorStyleBytes(const QByteArray& bytes, Style& style) {
    auto reader = afterMarker(bytes);
    if (!reader) return ReadResult::NotAStyle;
    // The copy keeps the old link and hover colours for a file that ends early. Resetting Elements
    // makes missing element lines read as empty text or 0.
    Style loaded = style;
    loaded.Elements = {};
    for (StyleElement& e : loaded.Elements) readElement(*reader, e);
    readText(*reader, loaded.ColorLink);
    readText(*reader, loaded.StyleHover);
    style = std::move(loaded);
    return ReadResult::Ok;
}

ReadResult ReadEditorStyle(const QString& path, Style& style) {
    const auto bytes = readFile(path);
    if (!bytes) return ReadResult::CannotOpen;
    return ReadEditorStyleBytes(*bytes, style);
}

QString ViewerDeclaration(const StyleElement& e) {
    // Size is always emitted, even when it is empty, giving " FONT-SIZE: pt; ".
    QString text = QStringLiteral(" FONT-SIZE: ") + e.Size + QStringLiteral("pt; ");
    if (!e.FontName.isEmpty()) text += QStringLiteral("FONT-FAMILY: ") + e.FontName + QStringLiteral("; ");
    if (!e.Color.isEmpty()) text += QStringLiteral("color:") + e.Color + QStringLiteral("; ");
    // Only exactly 1 counts, so a Bold flag of 2 adds nothing.
    if (e.Bold == 1) text += QStringLiteral("FONT-WEIGHT: bold; ");
    if (e.Oblique == 1) text += QStringLiteral("font-style:oblique; ");
    return text;
}

ReadResult ReadViewerStyleBytes(const QByteArray& bytes, ViewerStyleTexts& texts) {
    auto reader = afterMarker(bytes);
    if (!reader) return ReadResult::NotAStyle;
    // Working on a copy keeps StyleLink and StyleHover when the file ends before them.
    ViewerStyleTexts loaded = texts;
    // One set of reading variables serves all four elements, so a value the
    // file ends before repeats the element before.
    StyleElement element;
    for (QString& text : loaded.StyleText) {
        readElement(*reader, element);
        text = ViewerDeclaration(element);
    }
    // Without a link line, the old StyleLink is kept whole, prefix included.
    if (auto link = reader->line()) loaded.StyleLink = QStringLiteral("color:") + *link;
    readText(*reader, loaded.StyleHover);
    texts = std::move(loaded);
    return ReadResult::Ok;
}

ReadResult ReadViewerStyle(const QString& path, ViewerStyleTexts& texts) {
    const auto bytes = readFile(path);
    if (!bytes) return ReadResult::CannotOpen;
    return ReadViewerStyleBytes(*bytes, texts);
}

}  // namespace stylefile
