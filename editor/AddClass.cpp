/*
 * Turns one style element into the body of a CSS rule, kept in ClassText without its closing
 * brace.
 */
#include "editor/Preview.h"

namespace veltra {

void AddClass(EditorState& state, int index) {
    const stylefile::StyleElement& e = state.Elements[index];
    QString text = QStringLiteral(" {FONT-SIZE: ") + e.Size + QStringLiteral("pt; ");
    if (!e.FontName.isEmpty()) text += QStringLiteral("FONT-FAMILY: ") + e.FontName + QStringLiteral("; ");
    if (!e.Color.isEmpty()) text += QStringLiteral("COLOR: ") + e.Color + QStringLiteral("; ");
    // Bold and oblique are written only when their flag is exactly 1.
    if (e.Bold == 1) text += QStringLiteral("FONT-WEIGHT: bold; ");
    if (e.Oblique == 1) text += QStringLiteral("font-style:oblique; ");
    state.ClassText[index] = text;
}

}  // namespace veltra
