/*
 * Builds the section-list sample page: element 2 styles the heading, element 3 the links, and the
 * 25 names fill a two-column table.
 */
#include "editor/Preview.h"

namespace veltra {

QString ShowRazdel(const EditorState& state) {
    // Element 3's declarations go into the ".link" rule, which opens its own brace.
    QString linkDeclarations = state.ClassText[3];
    const qsizetype brace = linkDeclarations.indexOf(QLatin1Char('{'));
    // The first brace is dropped so that the declarations continue inside ".link{", which already
    // holds the no-underline rule.
    if (brace >= 0) linkDeclarations.remove(brace, 1);

    QString page;
    page.reserve(3000);
    page += QStringLiteral("<html><style>.link{TEXT-DECORATION:  none;");
    page += linkDeclarations;
    page += state.StyleLink;
    page += QStringLiteral("}.zag");
    page += state.ClassText[2];
    page += QStringLiteral("} a:hover{color:");
    page += state.StyleHover;
    page += PreviewHeadTail;
    page += QStringLiteral("<center><table><td class='zag'>Список разделов</td></table><table border=1>"
                           "<td width='50%' class='txt' valign='top'>");
    for (int i = 0; i < 25; ++i) {
        page += QStringLiteral("<a class='link' href='http://www.razd'>");
        page += state.SampleSections[i];
        page += QStringLiteral("</a><br>");
        // Names 0 to 11 fill the left column; after the twelfth name the right column opens for
        // the other 13.
        if (i == 11) page += QStringLiteral("</td><td width='50%' valign='top'>");
    }
    page += QStringLiteral("</td></table></center></body></html>");
    return page;
}

}  // namespace veltra
