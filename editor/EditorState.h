#pragma once
// The editor's state: one object owned by the application and handed to the
// window and the panel. Member names are the editor's own names for these
// values.

#include "stylefile/StyleFile.h"

#include "common/Product.h"

#include <QString>
#include <QStringList>
#include <array>

namespace veltra {

struct EditorState {
    QString AppPath;    // the editor's folder, ending with a separator
    QString PathStyle;  // where the file dialogs start: "Стиль" first, then the folder last chosen
    QString StylePath;  // the file being edited; empty for a new style not saved yet

    std::array<stylefile::StyleElement, 4> Elements;
    std::array<QString, 4> ClassText;  // " {" + declarations, no closing brace (AddClass)
    QString ColorLink;                 // link colour as entered
    QString StyleLink;                 // "color:" + ColorLink, empty when ColorLink is
    QString StyleHover;                // hover colour as entered
    qint32 TekElement = 0;             // the element in the panel, 0 to 3

    std::array<QString, 25> SampleSections;  // section names of the section-list sample
};

// The 25 sample section names, in order.
const std::array<QString, 25>& SampleSectionNames();

// The font families the font list offers: "Arial" and "Helvetica", then the
// installed families in the system's order, each name once (whatever its
// case) and as a page names it: without the foundry the font library adds to
// a family that several foundries make ("C059 [urw]" is offered as "C059").
// Only names a style file (windows-1251) can hold, and a page can use as they
// stand (words that are CSS identifiers, so no word starting with a digit;
// no generic name such as "Monospace" or the alias "Sans Serif"); any other
// would be saved as question marks or leave the page in its default font.
QStringList OfferedFontFamilies(const QStringList& installed);

// The new-style values: the default elements with their rule bodies, the link
// colours "blue" and "red", element 0 in the panel.
void SetNewStyleValues(EditorState& state);

// StyleLink for a link colour.
QString StyleLinkFor(const QString& colorLink);

// The style being edited, as the file holds it.
stylefile::Style StyleOf(const EditorState& state);

// Whether a character separates folders in a path (the platform's separator or '/').
bool IsSeparator(QChar c);

// The part of a path after its last separator.
QString FileTitle(const QString& path);

// The caption of the main window for the file being edited (empty: a new style).
QString Caption(const QString& stylePath);

// The preview page's file, "Стиль" + separator + "0.bak" in the editor's folder.
QString PreviewFile(const EditorState& state);

// The style folder's name, shared with the viewer.
inline const QString& StyleFolder = product::StyleFolder;

}  // namespace veltra
