// The editor's rule bodies, sample pages, extension search and colour text.

#include "textfile/Cp1251.h"
#include "tests/support/QtPrinters.h"
#include "editor/ColorText.h"
#include "editor/EditorState.h"
#include "editor/PoiskTochki.h"
#include "editor/Preview.h"

#include <gtest/gtest.h>

using namespace veltra;

namespace {

// The shared end of both sample pages: it closes the hover rule and the style block, declares
// windows-1251 and opens the body.
const QString kTail = QStringLiteral(
    "}</style><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1251'></head>"
    "<body topmargin=0  leftmargin=5 rightmargin=5 bgcolor='white'>");

// SampleSections is filled so that ShowRazdel has the 25 names that sectionEntries expects.
EditorState newStyle() {
    EditorState s;
    s.SampleSections = SampleSectionNames();
    SetNewStyleValues(s);
    return s;
}

// Fields in StyleElement order: size, font, colour, bold, oblique; the strings are read as UTF-8.
stylefile::StyleElement element(const char* size, const char* font, const char* colour, int bold, int oblique) {
    return {QString::fromUtf8(size), QString::fromUtf8(font), QString::fromUtf8(colour), bold, oblique};
}

// Ten identical sample goods numbered 1) to 10), each ending in <br>.
QString goodsLines() {
    QString lines;
    for (int n = 1; n <= 10; ++n)
        lines += QString::number(n) + QStringLiteral(
                                          ") <a class='link' href='http://www.tova'>Название товара</a> - "
                                          "Описание товара. Цена:1$<br>");
    return lines;
}

// After the twelfth link (i == 11) the first column closes and the second opens, giving 12
// sections on the left and 13 on the right.
QString sectionEntries() {
    const char* names[] = {"CD проигрыватели", "CD-рекордеры", "DVD проигрыватели (портативные)", "DVD проигрыватели",
                           "DVD рекордеры", "DVD+VHS проигрыватель (2 в 1)", "MP3 плееры", "Аксессуары",
                           "Акустика для домашних кинотеатров", "Акустические системы", "Видеокамеры", "Диктофоны",
                           "Домашний кинотеатр в одной коробке", "Карманные компьютеры", "Минидиск проигрыватели",
                           "Музыкальные системы", "Ноутбуки", "Переводчики", "Радиоприёмники", "Радиотелефоны",
                           "Ресиверы и av-процессоры", "Телевизоры", "Тюнеры", "Усилители", "Цифровые фотоаппараты"};
    QString entries;
    for (int i = 0; i < 25; ++i) {
        entries += QStringLiteral("<a class='link' href='http://www.razd'>") + QString::fromUtf8(names[i]) +
                   QStringLiteral("</a><br>");
        if (i == 11) entries += QStringLiteral("</td><td width='50%' valign='top'>");
    }
    return entries;
}

}  // namespace

// A rule body opens with " {" and is left open for the page to close. It lists size, family,
// colour, weight and slant in that order. An empty font or colour is skipped, but an empty size
// still writes "pt".
TEST(AddClass, RuleBodies) {
    struct Case {
        stylefile::StyleElement e;
        const char* expected;
    };
    const Case cases[] = {
        {element("18", "", "", 0, 0), " {FONT-SIZE: 18pt; "},
        {element("12", "", "", 1, 0), " {FONT-SIZE: 12pt; FONT-WEIGHT: bold; "},
        {element("18", "Arial", "navy", 0, 1), " {FONT-SIZE: 18pt; FONT-FAMILY: Arial; COLOR: navy; font-style:oblique; "},
        {element("12", "Times New Roman", "#FF8000", 1, 1),
         " {FONT-SIZE: 12pt; FONT-FAMILY: Times New Roman; COLOR: #FF8000; FONT-WEIGHT: bold; font-style:oblique; "},
        {element("", "", "", 0, 0), " {FONT-SIZE: pt; "},
        // Only 1 switches weight and slant on.
        {element("14", "", "", 2, -1), " {FONT-SIZE: 14pt; "},
    };
    for (const Case& c : cases) {
        EditorState s;
        // Element 2 is set so that the check on ClassText[0] shows AddClass rebuilds only the
        // index it is given.
        s.Elements[2] = c.e;
        AddClass(s, 2);
        EXPECT_EQ(s.ClassText[2], QString::fromUtf8(c.expected));
        EXPECT_TRUE(s.ClassText[0].isEmpty()) << "only the named element is rebuilt";
    }
}

TEST(NewStyle, Defaults) {
    const EditorState s = newStyle();
    EXPECT_EQ(s.ClassText[0], QStringLiteral(" {FONT-SIZE: 18pt; "));
    EXPECT_EQ(s.ClassText[1], QStringLiteral(" {FONT-SIZE: 12pt; FONT-WEIGHT: bold; "));
    EXPECT_EQ(s.ClassText[2], QStringLiteral(" {FONT-SIZE: 18pt; "));
    EXPECT_EQ(s.ClassText[3], QStringLiteral(" {FONT-SIZE: 14pt; "));
    EXPECT_EQ(s.ColorLink, QStringLiteral("blue"));
    // StyleLink is "color:" followed by ColorLink; StyleLinkFor gives an empty text for an empty
    // colour.
    EXPECT_EQ(s.StyleLink, QStringLiteral("color:blue"));
    EXPECT_EQ(s.StyleHover, QStringLiteral("red"));
    EXPECT_EQ(s.TekElement, 0);
    for (const auto& e : s.Elements) {
        EXPECT_TRUE(e.FontName.isEmpty());
        EXPECT_TRUE(e.Color.isEmpty());
        EXPECT_EQ(e.Oblique, 0);
    }
    EXPECT_EQ(StyleLinkFor(QString()), QString());
}

TEST(SamplePages, GoodsPageBytes) {
    const EditorState s = newStyle();
    const QString expected =
        QStringLiteral("<html><style>.txt {FONT-SIZE: 12pt; FONT-WEIGHT: bold; }.link{TEXT-DECORATION:  none;"
                       "color:blue}.zag {FONT-SIZE: 18pt; } a:hover{color:red") +
        kTail +
        QStringLiteral("<table width='100%'><td class='txt'><a class='link' href='http://www.tova'>Список разделов</a>"
                       " | <a class='link' href='http://www.tova'>Web мастеру</a></td></table>"
                       "<table width='100%'><td class='zag'><center>Название раздела</center></td></table>"
                       "<table width='100%'><td class='txt'>") +
        goodsLines() + QStringLiteral("</td></table></body></html>");
    // Both sides are encoded to windows-1251, so the comparison is of the bytes a saved page would
    // hold. .txt takes element 1's body (12pt bold) and .zag takes element 0's (18pt).
    EXPECT_EQ(cp1251::encode(ShowTovary(s)), cp1251::encode(expected));
    // The tenth line follows the ninth's <br> directly.
    EXPECT_TRUE(ShowTovary(s).contains(QStringLiteral("<br>10) <a class='link'")));
}

TEST(SamplePages, SectionListBytes) {
    const EditorState s = newStyle();
    const QString expected =
        QStringLiteral("<html><style>.link{TEXT-DECORATION:  none; FONT-SIZE: 14pt; color:blue}.zag {FONT-SIZE: 18pt; }"
                       " a:hover{color:red") +
        kTail +
        QStringLiteral("<center><table><td class='zag'>Список разделов</td></table><table border=1>"
                       "<td width='50%' class='txt' valign='top'>") +
        sectionEntries() + QStringLiteral("</td></table></center></body></html>");
    // Element 3's body joins the link rule without its leading " {": "none;" + " FONT-SIZE: 14pt;
    // " + "color:blue}".
    EXPECT_EQ(cp1251::encode(ShowRazdel(s)), cp1251::encode(expected));
    // The second column opens with index 12.
    EXPECT_TRUE(ShowRazdel(s).contains(QStringLiteral(
        "</td><td width='50%' valign='top'><a class='link' href='http://www.razd'>Домашний кинотеатр в одной коробке")));
}

TEST(SamplePages, EmptyLinkAndHoverColoursAndFullElements) {
    EditorState s = newStyle();
    s.Elements[0] = element("", "Verdana", "#00FF00", 1, 1);
    s.Elements[3] = element("24", "Arial", "olive", 0, 1);
    // ClassText changes only through AddClass, so all four bodies are rebuilt after editing
    // Elements; without this the pages would show the old rules.
    for (int i = 0; i < 4; ++i) AddClass(s, i);
    s.ColorLink.clear();
    s.StyleLink = StyleLinkFor(s.ColorLink);
    s.StyleHover.clear();
    // An empty link colour leaves ".link{TEXT-DECORATION:  none;}". An empty hover colour still
    // writes "color:" with no value. The goods page's .zag follows element 0, while the section
    // list's .zag stays on element 2.
    EXPECT_TRUE(ShowTovary(s).startsWith(QStringLiteral(
        "<html><style>.txt {FONT-SIZE: 12pt; FONT-WEIGHT: bold; }.link{TEXT-DECORATION:  none;}.zag {FONT-SIZE: pt; "
        "FONT-FAMILY: Verdana; COLOR: #00FF00; FONT-WEIGHT: bold; font-style:oblique; } a:hover{color:}</style>")));
    EXPECT_TRUE(ShowRazdel(s).startsWith(QStringLiteral(
        "<html><style>.link{TEXT-DECORATION:  none; FONT-SIZE: 24pt; FONT-FAMILY: Arial; COLOR: olive; "
        "font-style:oblique; }.zag {FONT-SIZE: 18pt; } a:hover{color:}</style>")));
}

TEST(PoiskTochki, ExtensionDot) {
    struct Case {
        const char* path;
        qint32 expected;
    };
    // The result is the 1-based position of the last dot in the file name. In
    // "/home/u/Стиль/Мой.stl" the folder part is 14 characters and "Мой" takes 15 to 17, so the
    // dot is 18. A path with no dot after its last slash gives 0.
    const Case cases[] = {
        {"/home/u/Стиль/Мой", 0},
        {"/home/u/Стиль/Мой.stl", 18},
        {"/home/u/Стиль/a.b.c", 18},
        {"/home/u/my.folder/name", 0},  // a dot in a folder name is no extension
        {"/home/u/Стиль/name.", 19},
        {"/x/.stl", 4},
        {"/ab.c", 4},
        {"/a.b", 0},  // the first three characters are never looked at
        {"C:\\a", 0},
        {"", 0},
        {"ab", 0},
    };
    // The path is printed when a case fails.
    for (const Case& c : cases) EXPECT_EQ(PoiskTochki(QString::fromUtf8(c.path)), c.expected) << c.path;
}

// "#" followed by two uppercase, zero-padded hex digits each for red, green and blue: (0, 0, 10)
// gives "#00000A".
TEST(ColorText, UppercaseRedFirst) {
    EXPECT_EQ(ColorText(0, 0, 0), QStringLiteral("#000000"));
    EXPECT_EQ(ColorText(255, 255, 255), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(ColorText(255, 128, 0), QStringLiteral("#FF8000"));
    EXPECT_EQ(ColorText(1, 2, 3), QStringLiteral("#010203"));
    EXPECT_EQ(ColorText(0, 0, 10), QStringLiteral("#00000A"));
}

// With no file the caption is "Стиль" alone; otherwise it adds " - [" plus the file title and "]".
// FileTitle is the part after the last '/', or the whole text when there is none.
TEST(EditorNames, CaptionAndFileTitle) {
    EXPECT_EQ(Caption(QString()), QStringLiteral("Стиль"));
    EXPECT_EQ(Caption(QStringLiteral("/a/b/Мой.stl")), QStringLiteral("Стиль - [Мой.stl]"));
    EXPECT_EQ(FileTitle(QStringLiteral("/a/b/Мой.stl")), QStringLiteral("Мой.stl"));
    EXPECT_EQ(FileTitle(QStringLiteral("Мой.stl")), QStringLiteral("Мой.stl"));
}

TEST(FontList, OffersOnlyNamesAStyleFileCanHold) {
    const QStringList installed{"DejaVu Sans", "Шрифт Ёлка", "Noto Sans CJK 日本語", "Emoji \U0001F600", "Times New Roman"};
    // Arial and Helvetica lead the list. The CJK and emoji names, which a style file cannot hold,
    // are dropped, while the Cyrillic name stays. The rest keep their installed order.
    EXPECT_EQ(veltra::OfferedFontFamilies(installed),
              (QStringList{"Arial", "Helvetica", "DejaVu Sans", "Шрифт Ёлка", "Times New Roman"}));
}

TEST(FontList, OffersFamilyNamesAsAPageUsesThemEachOnce) {
    // As the font library lists them when several foundries make one family.
    const QStringList installed{"Arial",       "C059 [UKWN]",         "C059 [urw]",     "DejaVu Sans",
                                "dejavu sans", "Font Awesome 5 Free", "Nimbus Mono PS [urw]", "Noto-Sans_Ex",
                                "8514oem",     "Symbol Neu [a] [b]",  "Helvetica [Adobe]",    "Z003",
                                "Monospace", "Sans Serif", "Serif", "cursive"};
    // Bracketed tags are cut, so both C059 entries become one, and "dejavu sans" repeats DejaVu
    // Sans in another case and is dropped. "Helvetica [Adobe]" folds into the leading Helvetica.
    // The generic names and several other families are not offered.
    EXPECT_EQ(veltra::OfferedFontFamilies(installed),
              (QStringList{"Arial", "Helvetica", "C059", "DejaVu Sans", "Nimbus Mono PS", "Noto-Sans_Ex", "Z003"}));
}
