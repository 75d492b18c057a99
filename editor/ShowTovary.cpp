/*
 * Builds the goods sample page: element 1 styles the text, element 0 the heading, and the link and
 * hover colours style the links.
 */
#include "editor/Preview.h"

namespace veltra {

QString ShowTovary(const EditorState& state) {
    QString page;
    page.reserve(2600);
    page += QStringLiteral("<html><style>.txt");
    // ClassText has no closing brace, so the next literal begins with "}"; the hover rule is
    // closed by PreviewHeadTail.
    page += state.ClassText[1];
    page += QStringLiteral("}.link{TEXT-DECORATION:  none;");
    page += state.StyleLink;
    page += QStringLiteral("}.zag");
    page += state.ClassText[0];
    page += QStringLiteral("} a:hover{color:");
    page += state.StyleHover;
    page += PreviewHeadTail;
    page += QStringLiteral("<table width='100%'><td class='txt'>");
    page += QStringLiteral("<a class='link' href='http://www.tova'>Список разделов</a> | "
                           "<a class='link' href='http://www.tova'>Web мастеру</a></td></table>");
    page += QStringLiteral("<table width='100%'><td class='zag'><center>Название раздела</center></td></table>");
    page += QStringLiteral("<table width='100%'><td class='txt'>");
    // Ten numbered goods lines, "1) " to "10) ", each with a sample link.
    for (int n = 1; n <= 10; ++n) {
        page += QString::number(n);
        page += QStringLiteral(") <a class='link' href='http://www.tova'>Название товара</a> - Описание товара. "
                               "Цена:1$<br>");
    }
    page += QStringLiteral("</td></table></body></html>");
    return page;
}

}  // namespace veltra
