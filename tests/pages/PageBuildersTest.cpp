/*
 * These tests check the viewer's HTML page builders against exact strings built from small
 * ViewerState fixtures: the style heads, the section list, the goods pages, the found list, the
 * partner page and the redirect page. The goods and found lists are paged at 50 entries, with
 * numbered links whose addresses carry a command and a number. ParseLinkCommand is the reverse
 * step that takes such addresses apart. The fixtures show the indexing the builders expect: goods
 * counted from 1, found items from 0, and counts of sections and found items held as the highest
 * index.
 */
#include "viewer/pages/PageBuilders.h"
#include "viewer/pages/PageSkeleton.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pages;

namespace {

// Two sections with 12 and 3 goods. KolRazdelov holds the highest section index, one less than the
// count, and KolDiskov the total, 12 + 3 = 15.
ViewerState twoSections() {
    ViewerState s;
    s.Razdely = {Razdel{"1", QStringLiteral("Аудио"), 12, 0}, Razdel{"2", QStringLiteral("Видео"), 3, 0}};
    s.KolRazdelov = 1;
    s.KolDiskov = 15;
    return s;
}

// One section holding n goods, numbered from 1. Slot 0 of Tovary is unused, hence n + 1 entries.
ViewerState sectionWithGoods(int n) {
    ViewerState s;
    s.Razdely = {Razdel{"7", QStringLiteral("Комедии"), n, 0}};
    s.KolRazdelov = 0;
    s.KolDiskov = n;
    s.TekRazdel = 0;
    s.Tovary.resize(n + 1);
    for (int i = 1; i <= n; ++i)
        s.Tovary[i] = Tovar{QStringLiteral("http://shop/%1").arg(i), QStringLiteral("CD"),
                            QStringLiteral("Диск %1").arg(i), QStringLiteral("250 руб.")};
    return s;
}

// n found items stored from index 0, with KolNajdeno as the last index and the first page current.
ViewerState foundList(int n) {
    ViewerState s;
    for (int i = 0; i < n; ++i)
        s.Najdeno << Tovar{QStringLiteral("http://shop/%1").arg(i), QStringLiteral("DVD"),
                           QStringLiteral("Фильм %1").arg(i), QStringLiteral("300 RUR")};
    s.KolNajdeno = n - 1;
    s.TekStranicaF = 1;
    return s;
}

}  // namespace

TEST(StyleHeads, EmptyStyleTexts) {
    ViewerState s;
    // Empty style values leave empty rule bodies rather than dropping the rules.
    EXPECT_TRUE(GoodsHead(s).startsWith("<html><style>.txt{}.link{TEXT-DECORATION:  none;}.zag{} a:hover{color:}"));
    EXPECT_EQ(MessagePage(s, LiteralZagruzka),
              QStringLiteral("<html><style>.zag{}</style><head><meta http-equiv='Content-Type' content='text/html; "
                             "charset=windows-1251'></head><body topmargin=0  leftmargin=5 rightmargin=5 "
                             "bgcolor='white'><table width='100%'><td class='zag'><br><center>Загрузка...</center>"
                             "</td></table></body></html>"));
}

TEST(StyleHeads, SectionHeadOrder) {
    ViewerState s;
    // The four style texts are placed by position. The section head uses the fourth for links, the
    // second for the wbm links and text, and the third for headings; the goods head uses the
    // second for text and the first for headings.
    s.StyleText = {"A", "B", "C", "D"};
    s.StyleLink = "color:red";
    s.StyleHover = "blue";
    EXPECT_EQ(SectionHead(s), "<html><style>.link{TEXT-DECORATION:  none;Dcolor:red}.wbm{TEXT-DECORATION:  none;"
                              "Bcolor:red}.zag{C}.txt{B} a:hover{color:blue" + TAIL);
    EXPECT_EQ(GoodsHead(s), "<html><style>.txt{B}.link{TEXT-DECORATION:  none;color:red}.zag{A} a:hover{color:blue" +
                                TAIL);
}

TEST(RazdelPage, WorkedExample) {
    // Entries are numbered from 1 but link to zero-based indexes, so "1) Аудио (12)" goes to
    // razd0.
    const QString page = RazdelPage(twoSections());
    EXPECT_TRUE(page.endsWith(QStringLiteral(
        "<td class='zag'>Список разделов</td></table><table><td><a class='link' href='http://www.razd0'>1) Аудио (12)"
        "</a><br><a class='link' href='http://www.razd1'>2) Видео (3)</a><br></td></table><table><td class='txt'>"
        "Общее количество дисков: 15</td></table></center></body></html>")))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral(
        "<table width='100%'><td><a class='wbm' href='http://www.webm'>Заработать на этой программе.</a> | "
        "<a class='wbm' href='http://www.load'>Обновить каталог</a></td></table><center><table>")));
    // Without a search result set, no link to the found list appears.
    EXPECT_FALSE(page.contains("foun"));
}

TEST(RazdelPage, SearchResultAddsFoundLink) {
    ViewerState s = twoSections();
    s.KolNajdeno = 0;
    EXPECT_TRUE(RazdelPage(s).contains(QStringLiteral(
        "Заработать на этой программе.</a> | <a class='wbm' href='http://www.foun'>Список найденного</a> | ")));
}

TEST(RazdelPage, NoGoodsOffersLoading) {
    // Both an empty state and sections whose counts were zeroed must offer loading the catalogue
    // instead of a section list.
    for (ViewerState s : {ViewerState{}, twoSections()}) {
        if (!s.Razdely.isEmpty()) {
            s.Razdely[0].Kol = s.Razdely[1].Kol = 0;
            s.KolDiskov = 0;
        }
        const QString page = RazdelPage(s);
        EXPECT_TRUE(page.endsWith(QStringLiteral(
            "<center><table><td><a class='link' href='http://www.ktlg'>Загрузить каталог</a></td></table><table>"
            "<td class='txt'>Общее количество дисков: 0</td></table></center></body></html>")));
        EXPECT_FALSE(page.contains("razd"));
    }
}

TEST(TovaryPage, PagesAndEntries) {
    struct Case {
        int goods, page;
        int first, last;  // goods numbers shown, 0 when none
        QString pageLine;
    };
    const QString l120p2 = QStringLiteral(
        "<center>Страницы:<a class='link' href='http://www.strn1'> 1</a> 2<a class='link' href='http://www.strn3'> "
        "3</a></center>");
    // Page N shows goods 50(N-1)+1 to min(50N, count). With 120 goods, page 2 shows 51 to 100, and
    // its page line links 1 and 3 with 2 as plain text. A single page gets no page line.
    const Case cases[] = {
        {50, 1, 1, 50, {}},
        {51, 2, 51, 51, QStringLiteral("<center>Страницы:<a class='link' href='http://www.strn1'> 1</a> 2</center>")},
        {100, 2, 51, 100, QStringLiteral("<center>Страницы:<a class='link' href='http://www.strn1'> 1</a> 2</center>")},
        {120, 2, 51, 100, l120p2},
        {120, 4, 0, 0, QString()},  // past the last page: heading and page lines only
        {1, 1, 1, 1, {}},
    };
    for (const auto& c : cases) {
        ViewerState s = sectionWithGoods(c.goods);
        s.TekStranica = c.page;
        const QString page = TovaryPage(s);
        const QString head = GoodsHead(s) +
                             "<table width='100%'><td class='txt'><a class='link' href='http://www.lraz'>Список разделов"
                             "</a> | <a class='link' href='http://www.webm'>Заработать на этой программе</a> | "
                             "<a class='link' href='http://www.load'>Обновить каталог</a></td></table>"
                             "<table width='100%'><td class='zag'><center>Комедии</center></td></table>"
                             "<table width='100%'><td class='txt'>";
        ASSERT_TRUE(page.startsWith(head)) << c.goods;
        QString body;
        // The loop adds entries only when the case has a first number; 0 means no entries.
        for (int i = c.first; c.first && i <= c.last; ++i)
            body += QStringLiteral("%1) <a class='link' href='http://www.tova%1'>Диск %1</a> - CD <i>Цена: 250 руб.</i><br>")
                        .arg(i);
        QString line = c.pageLine;
        if (c.goods == 120 && c.page == 4)
            line = QStringLiteral("<center>Страницы:<a class='link' href='http://www.strn1'> 1</a><a class='link' "
                                  "href='http://www.strn2'> 2</a><a class='link' href='http://www.strn3'> 3</a></center>");
        // On goods pages, the page line stands both before and after the entries.
        EXPECT_EQ(page.mid(head.size()), line + body + line + "</font></td></table></body></html>")
            << c.goods << " p" << c.page;
    }
}

TEST(TovaryPage, ExampleEntryAndFoundLink) {
    ViewerState s = sectionWithGoods(7);
    s.Tovary[7] = Tovar{"u", "CD", QStringLiteral("Альбом"), QStringLiteral("250 руб.")};
    // Any KolNajdeno of 0 or above seen in these tests adds the found-list link between the
    // earnings and update links.
    s.KolNajdeno = 3;
    const QString page = TovaryPage(s);
    EXPECT_TRUE(page.contains(QStringLiteral("7) <a class='link' href='http://www.tova7'>Альбом</a> - CD <i>Цена: 250 руб.</i><br>")));
    EXPECT_TRUE(page.contains(QStringLiteral(
        "Заработать на этой программе</a> | <a class='link' href='http://www.foun'>Список найденного</a> | "
        "<a class='link' href='http://www.load'>")));
}

TEST(TovaryPage, FewerLoadedGoodsThanCounted) {
    ViewerState s = sectionWithGoods(3);
    // Entries stop at the last loaded goods, and no page links are made for pages that would have
    // no goods.
    s.Razdely[0].Kol = 80;  // damaged catalogue: the file held only three goods
    const QString page = TovaryPage(s);
    EXPECT_TRUE(page.contains("tova3'"));
    EXPECT_FALSE(page.contains("tova4'"));
    EXPECT_FALSE(page.contains("strn"));  // no links to pages without goods
    s.Razdely[0].Kol = std::numeric_limits<qint32>::max();  // a hostile index: 42,949,673 pages
    EXPECT_EQ(TovaryPage(s), page);
    s.Tovary.clear();  // the section file could not be opened
    // With no goods loaded, no entry link remains.
    EXPECT_FALSE(TovaryPage(s).contains("tova"));
}

TEST(FoundPage, PagesAndEntries) {
    struct Case {
        int found, page, first, last;
        QString pageLine;
    };
    // The found list puts its page line only before the entries. With 3 found, page 2 has neither
    // entries nor a page line.
    const Case cases[] = {
        {50, 1, 1, 50, {}},
        {51, 1, 1, 50, QStringLiteral("<center>Страницы: 1<a class='link' href='http://www.strf2'> 2</a></center>")},
        {51, 2, 51, 51, QStringLiteral("<center>Страницы:<a class='link' href='http://www.strf1'> 1</a> 2</center>")},
        {120, 3, 101, 120,
         QStringLiteral("<center>Страницы:<a class='link' href='http://www.strf1'> 1</a><a class='link' "
                        "href='http://www.strf2'> 2</a> 3</center>")},
        {3, 2, 0, 0, {}},
    };
    for (const auto& c : cases) {
        ViewerState s = foundList(c.found);
        s.TekStranicaF = c.page;
        const QString head = GoodsHead(s) + QStringLiteral(
            "<table width='100%'><td class='txt'><a class='link' href='http://www.lraz'>Список разделов</a> | "
            "<a class='link' href='http://www.webm'>Заработать на этой программе</a> | <a class='link' "
            "href='http://www.load'>Обновить каталог</a> </td></table><table width='100%'><td class='zag'><center>"
            "Список найденного (%1)</center></td></table><table width='100%'><td class='txt'>").arg(c.found);
        QString body;
        // Entry i shows the item stored at index i - 1 and links to tovf with that index.
        for (int i = c.first; c.first && i <= c.last; ++i)
            body += QStringLiteral("%1) <a class='link' href='http://www.tovf%2'>Фильм %2</a> - DVD<i>Цена: 300 RUR</i><br>")
                        .arg(i)
                        .arg(i - 1);
        EXPECT_EQ(FoundPage(s), head + c.pageLine + body + "</td></table></body></html>") << c.found << " p" << c.page;
    }
}

TEST(PartnerPage, FixedTextWithQuotes) {
    const QString page = PartnerPage();
    EXPECT_TRUE(page.startsWith("<html><style>a:hover{color:green}</style>"));
    EXPECT_TRUE(page.contains(QStringLiteral("нажмите \"F8\", затем")));
    EXPECT_TRUE(page.contains(QStringLiteral("на \"Просмотр HTML-кода\".</b></td></table></body></html>")));
    EXPECT_TRUE(page.contains("комиссионные &#151; 10%"));
    // Exactly the four quotes of the two quoted phrases checked above.
    EXPECT_EQ(page.count('"'), 4);
}

TEST(LinkCommand, CommandAndArgument) {
    struct Case {
        const char* text;
        const char* command;
        const char* argument;
        std::optional<qint32> value;
    };
    const Case cases[] = {
        {"http://www.strn10/", "strn", "10", 10},
        {"http://www.strn10", "strn", "10", 10},
        {"http://www.lraz/", "lraz", "", 0},
        {"http://www.razd0/", "razd", "0", 0},
        {"http://www.tova99999999999/", "tova", "99999999999", std::nullopt},
        {"http://example.com/", "ple.", "com", 0},
    };
    for (const auto& c : cases) {
        const LinkCommand l = ParseLinkCommand(QString::fromLatin1(c.text));
        EXPECT_EQ(l.command, QLatin1String(c.command)) << c.text;
        EXPECT_EQ(l.argument, QLatin1String(c.argument)) << c.text;
        EXPECT_EQ(l.value, c.value) << c.text;
    }
}

TEST(RedirectPage, AddressShownAndEscaped) {
    EXPECT_EQ(RedirectPage("http://shop/a?id=1"),
              QStringLiteral("about:<HTML><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1251'>"
                             "<meta http-equiv='refresh' content='2; url=http://shop/a?id=1'><title></title></head><body>"
                             "<font face='Times New Roman' color='#C0C0C0' size='3'>Переадресация на http://shop/a?id=1"
                             "</font></body></HTML>"));
    // The quote and angle brackets of the address are escaped, so it cannot close the attribute or
    // open a tag.
    const QString hostile = RedirectPage("http://x/'><script>alert(1)</script>");
    EXPECT_FALSE(hostile.contains("<script>"));
    EXPECT_FALSE(hostile.contains("x/'"));
    // Ampersands and entities stay as the price list wrote them.
    EXPECT_TRUE(RedirectPage("http://shop/g.php?id=7&amp;from=yml&ref_id=1\"x")
                    .contains("url=http://shop/g.php?id=7&amp;from=yml&ref_id=1\"x'>"));
}
