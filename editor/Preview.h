#pragma once
// The preview: the rule body of an element and the two sample pages that
// imitate the viewer's goods page and section list.

#include "editor/EditorState.h"

#include <QString>

namespace veltra {

// Rebuilds ClassText(index) from Elements(index):
// " {FONT-SIZE: 12pt; FONT-FAMILY: Arial; COLOR: navy; FONT-WEIGHT: bold; font-style:oblique; ".
void AddClass(EditorState& state, int index);

// The goods sample page (elements 0 and 1).
QString ShowTovary(const EditorState& state);

// The section-list sample page (elements 2 and 3).
QString ShowRazdel(const EditorState& state);

// The end of both sample heads: closes the style sheet, declares windows-1251, opens the body.
inline const QString PreviewHeadTail = QStringLiteral(
    "}</style><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1251'></head>"
    "<body topmargin=0  leftmargin=5 rightmargin=5 bgcolor='white'>");

}  // namespace veltra
