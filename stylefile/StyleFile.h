#pragma once
// The ".stl" style file, written by the style editor and read by both programs.
//
// Line 1 is the marker; then five lines per element (colour, font family,
// oblique flag, bold flag, size) for elements 0 to 3; then the link colour and
// the hover colour. Values are whole lines, windows-1251, CR LF.

#include <QByteArray>
#include <QString>
#include <array>

namespace stylefile {

inline const QString StyleMarker = QStringLiteral("[lumeno_style]");

// One styled page element, the editor's record.
struct StyleElement {
    QString Size;      // points, as text
    QString FontName;  // empty: not set
    QString Color;     // CSS colour value; empty: not set
    qint32 Bold = 0;     // 1 bold, anything else normal
    qint32 Oblique = 0;  // 1 oblique, anything else upright
};

bool operator==(const StyleElement& a, const StyleElement& b);

// A whole style as the editor holds it.
struct Style {
    std::array<StyleElement, 4> Elements;
    QString ColorLink;   // raw link colour
    QString StyleHover;  // hover colour
};

bool operator==(const Style& a, const Style& b);

// The style texts the viewer's page heads insert.
struct ViewerStyleTexts {
    std::array<QString, 4> StyleText;
    QString StyleLink;   // "color:" + link colour
    QString StyleHover;  // hover colour as read
};

enum class ReadResult {
    Ok,          // marker matched; a file that ends early still loads
    CannotOpen,  // missing or unreadable file (the window tells the two apart)
    NotAStyle,   // first line is not exactly the marker
};

// The bytes of a style file. A line break inside a value would shift every
// later line of the file, so CR and LF inside values are written as blanks.
QByteArray StyleBytes(const Style& style);

// The editor's reader. On Ok the elements are replaced by what the file holds
// (an element line the file lacks reads as empty text or 0); the link and hover
// colours keep their old value when the file ends before them. On any other
// result `style` is untouched.
ReadResult ReadEditorStyle(const QString& path, Style& style);
ReadResult ReadEditorStyleBytes(const QByteArray& bytes, Style& style);

// The viewer's declaration text of one element:
// " FONT-SIZE: 12pt; FONT-FAMILY: Arial; color:navy; FONT-WEIGHT: bold; font-style:oblique; ".
QString ViewerDeclaration(const StyleElement& element);

// The viewer's reader. On Ok `texts` holds the new style; a value the file
// ends before keeps what its reading variable held: an element field the value
// of the element before (empty or 0 for element 0), the link and hover texts
// what `texts` held. On any other result `texts` is untouched.
ReadResult ReadViewerStyle(const QString& path, ViewerStyleTexts& texts);
ReadResult ReadViewerStyleBytes(const QByteArray& bytes, ViewerStyleTexts& texts);

}  // namespace stylefile
