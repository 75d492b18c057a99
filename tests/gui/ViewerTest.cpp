// The viewer's main window, started for real (offscreen, real browser engine)
// in a temporary application folder and driven as a user would.

#include "viewer/catalog/import/AnalizBD.h"
#include "viewer/catalog/CatalogIndex.h"
#include "viewer/pages/PageSkeleton.h"
#include "textfile/Cp1251.h"
#include "tests/support/GuiTestUtil.h"
#include "tests/webview/LoopbackServer.h"
#include "viewer/shell/Main.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingUi.h"
#include "seams/Seams.h"
#include "tests/support/TestAppFolder.h"
#include "tests/support/ViewerWindow.h"
#include "textfile/TextFile.h"
#include "tests/support/WindowControls.h"
#include "viewer/shell/frmForma.h"
#include "viewer/tabs/usrPanel.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>

using namespace guitest;

namespace {

// Each test gets a fresh temporary application folder, its own ViewerState shared with the window,
// and a window owned through form. Seam calls (messages shown, URLs opened) are read back from
// seams::shownMessages() and seams::openedUrls().
class ViewerTest : public ::testing::Test {
protected:
    // Recording is switched on and emptied before anything else, so every expectation on the seams
    // starts from this test's calls only. The assertion stops the test when the temporary folder
    // could not be made.
    void SetUp() override {
        seams::setRecording(true);
        seams::clear();
        ASSERT_TRUE(folder.isValid());
    }

    // The window is closed before it is released, so its close path runs as at a real exit;
    // StyleChangeAndSettingsAtExit relies on that path writing Options.ini. form may already be
    // null when a test has reset it itself.
    void TearDown() override {
        if (form) form->close();
        form.reset();
        seams::setRecording(false);
    }

    // The price list is written into the temporary directory, outside the app folder, and imported
    // by AnalizBD into app/Каталог/. The import uses its own ViewerState and a RecordingUi, so the
    // fixture's state stays untouched until start(). Any message the import shows fails the test
    // and lists those messages. Tests pass firstDescription to put links or markup into a goods
    // description.
    void importCatalogue(const QList<testapp::Section>& sections, const QString& firstDescription = {}) {
        // Created first, because the import writes its catalogue into this folder.
        QDir().mkpath(app + QStringLiteral("Каталог"));
        const QString path = dir.path() + QStringLiteral("/price.xml");
        ASSERT_TRUE(textfile::writeFile(path, testapp::PriceList(sections, {false, firstDescription})));
        ViewerState s;
        s.PathKatalog = app + QStringLiteral("Каталог/");
        RecordingUi ui;
        AnalizBD(s, ui, path);
        ASSERT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
    }

    // Main builds the window from state and the app folder. The test then waits until the window
    // is really on screen and activates it, so key clicks and focus reach it.
    void start() {
        form = Main(state, app);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
    }

    // Tab 0 is the catalogue page; text() is its rendered body text, which the tests compare
    // against.
    BrowserView& view() { return *pageView(0); }
    QString text() { return bodyText(view()); }

    // Clicks a link of the catalogue page and waits until the page has changed
    // and the writer is idle (a section passes through its "Загрузка..." page).
    void click(const QString& href) {
        // The snapshot lets the wait below tell a new page from the old one.
        const QString before = text();
        ASSERT_TRUE(clickLink(view(), href)) << href.toStdString();
        // Both the window's Writing flag and the view must be idle. The text must differ from the
        // snapshot and must not be the interim "Загрузка..." page. A bare text change would end
        // the wait on that interim page.
        waitFor([&] {
            if (state.Writing != 0 || view().IsWriting()) return false;
            const QString now = text();
            return now != before && !now.contains(QStringLiteral("Загрузка..."));
        }, 20000);
    }

    // folder is declared before dir and app, which are references into it. Members are built in
    // declaration order, so the references bind to an already constructed folder.
    testapp::Folder folder;
    QTemporaryDir& dir = folder.dir;
    const QString& app = folder.app;
    // Main(state, app) works on this object, so tests read and set its fields directly (Writing,
    // ShownPage, Najdeno, TekRazdel, …).
    ViewerState state;
    std::unique_ptr<frmForma> form;

    // Accessors into the live window, all indexed by tab number, with 0 the catalogue. header(i)
    // is the tab's header, pageView(i) its page browser and strip(i) the strip above the page.
    // Timer1 is found by object name.
    TabSet& tabs() const { return guitest::tabs(form.get()); }
    usrPanel* header(int i) const { return guitest::header(form.get(), i); }
    BrowserView* pageView(int i) const { return guitest::pageView(form.get(), i); }
    BrowserView* strip(int i) const { return guitest::strip(form.get(), i); }
    QTimer* timer() const { return control<QTimer>(form.get(), QStringLiteral("Timer1")); }
};

// The two sections are given out of id order: "2" Видео with 3 goods and "1" Аудио with 120. The
// page lists Аудио first, as "1) Аудио (120)", linked as razd0, with Видео as razd1. The total is
// 3 + 120 = 123 discs, and 120 goods at 50 per page make three pages (50, 50, 20).
const QList<testapp::Section> kTwoSections = {{QStringLiteral("2"), QStringLiteral("Видео"), 3},
                                     {QStringLiteral("1"), QStringLiteral("Аудио"), 120}};

}  // namespace

// With no catalogue the window shows the load prompt and zero discs. KolRazdelov is -1, the
// search, found-list and close items are disabled, and no message is shown.
TEST_F(ViewerTest, StartsWithoutCatalogue) {
    start();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Diskaria"));
    EXPECT_TRUE(text().contains(QStringLiteral("Загрузить каталог")));
    EXPECT_TRUE(text().contains(QStringLiteral("Общее количество дисков: 0")));
    EXPECT_EQ(state.KolRazdelov, -1);
    EXPECT_EQ(state.RefID, QStringLiteral("&ref_id=2632"));
    EXPECT_FALSE(action(form.get(), QStringLiteral("MenuFound"))->isEnabled());
    EXPECT_FALSE(action(form.get(), QStringLiteral("MenuFoundShow"))->isEnabled());
    EXPECT_FALSE(action(form.get(), QStringLiteral("MenuClose"))->isEnabled());
    EXPECT_EQ(action(form.get(), QStringLiteral("MenuStyle"))->text(), QStringLiteral("Выбор стиля (Стандарт.stl)"));
    EXPECT_FALSE(header(0)->picFon()->isVisible());
    EXPECT_EQ(header(0)->Label1()->text(), QStringLiteral("Каталог"));
    EXPECT_TRUE(seams::shownMessages().isEmpty());
    EXPECT_EQ(state.ShownPage, PageRazdel);
}

TEST_F(ViewerTest, OpensSectionsOnlyOnlineAndPagesThroughGoods) {
    importCatalogue(kTwoSections);
    start();
    EXPECT_TRUE(action(form.get(), QStringLiteral("MenuFound"))->isEnabled());
    EXPECT_TRUE(text().contains(QStringLiteral("1) Аудио (120)")));
    EXPECT_TRUE(text().contains(QStringLiteral("Общее количество дисков: 123")));

    // Offline the strip never loads its advertisement: sections stay closed.
    ASSERT_TRUE(timer()->isActive());
    // While Timer1 still runs, a section link is refused with one critical message and the section
    // list stays shown.
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.razd0")));
    waitFor([] { return !seams::shownMessages().isEmpty(); }, 20000);
    ASSERT_EQ(seams::shownMessages().size(), 1);
    EXPECT_EQ(seams::shownMessages()[0].text, QStringLiteral("Подключитесь к интернету"));
    EXPECT_EQ(seams::shownMessages()[0].title, QStringLiteral("Diskaria"));
    EXPECT_EQ(seams::shownMessages()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(state.ShownPage, PageRazdel);

    timer()->stop();  // as after the strip's advertisement has loaded
    // Section 0 (Аудио) opens on page 1 of its goods. With 50 per page, item 50 is present and
    // item 51 is not.
    click(QStringLiteral("http://www.razd0"));
    ASSERT_EQ(state.ShownPage, PageTovary);
    EXPECT_EQ(state.TekRazdel, 0);
    EXPECT_TRUE(text().contains(QStringLiteral("Аудио")));
    EXPECT_TRUE(text().contains(QStringLiteral("50) Аудио 050 - Описание 50 Цена: 150 RUR")));
    EXPECT_FALSE(text().contains(QStringLiteral("51) ")));
    EXPECT_EQ(state.Tovary.size(), 121);

    // Page n starts at item 50·(n−1)+1, so strn3 shows items 101 to 120, the last of the 120, and
    // not item 100.
    click(QStringLiteral("http://www.strn3"));
    EXPECT_EQ(state.TekStranica, 3);
    EXPECT_TRUE(text().contains(QStringLiteral("101) Аудио 101")));
    EXPECT_TRUE(text().contains(QStringLiteral("120) Аудио 120")));
    EXPECT_FALSE(text().contains(QStringLiteral("100) ")));

    // The partner page and back to the same goods page.
    click(QStringLiteral("http://www.webm"));
    EXPECT_TRUE(text().contains(QStringLiteral("Партнерская программа")));
    // naza returns to the goods page that was left, still on page 3.
    click(QStringLiteral("http://www.naza"));
    EXPECT_TRUE(text().contains(QStringLiteral("101) Аудио 101")));

    // lraz goes back to the section list and resets TekRazdel to -1. None of these in-app links
    // handed anything to the URL opener.
    click(QStringLiteral("http://www.lraz"));
    EXPECT_EQ(state.ShownPage, PageRazdel);
    EXPECT_EQ(state.TekRazdel, -1);
    EXPECT_TRUE(seams::openedUrls().isEmpty());
}

TEST_F(ViewerTest, GoodsLinkOpensTabWithPartnerReference) {
    // The partner id comes from ID.txt. Its CRLF is not part of the expected suffix
    // "&ref_id=4711", which replaces the default RefID.
    textfile::writeFile(app + QStringLiteral("ID.txt"), "4711\r\n");
    importCatalogue(kTwoSections);
    start();
    timer()->stop();
    // Видео has 3 goods, so tova2 and tova3 are valid links on its single page.
    click(QStringLiteral("http://www.razd1"));  // Видео
    ASSERT_EQ(state.ShownPage, PageTovary);

    // The goods open in a new tab 1, titled with Tovary[2]'s name. The tab first shows a redirect
    // page that names the goods' URL plus the partner suffix. The active header is painted 224
    // grey and the inactive one 192.
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.tova2")));
    ASSERT_TRUE(waitFor([&] { return tabs().KolPanelej() == 1; }, 20000));
    const QString name = state.Tovary[2].NameTovar;
    const QString address = state.Tovary[2].URL + QStringLiteral("&ref_id=4711");
    EXPECT_EQ(header(1)->toolTip(), name);
    EXPECT_EQ(header(1)->Label1()->text(), name);
    EXPECT_EQ(tabs().CurPanel(), 1);
    EXPECT_EQ(tabs().KolOtkrytyh(), 1);
    EXPECT_TRUE(action(form.get(), QStringLiteral("MenuClose"))->isEnabled());
    EXPECT_TRUE(pageView(1)->isVisible());
    EXPECT_FALSE(view().isVisible());
    EXPECT_TRUE(waitFor([&] { return bodyText(*pageView(1)) == QStringLiteral("Переадресация на ") + address; },
                        5000));
    EXPECT_EQ(header(1)->background(), QColor(224, 224, 224));
    EXPECT_EQ(header(0)->background(), QColor(192, 192, 192));

    // Back to the catalogue by its header; the same goods again only activates its tab.
    QTest::mouseClick(header(0), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(tabs().CurPanel(), 0);
    EXPECT_FALSE(action(form.get(), QStringLiteral("MenuClose"))->isEnabled());
    // The same goods again is matched to the open tab 1 and only activates it; no second tab is
    // made.
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.tova2")));
    ASSERT_TRUE(waitFor([&] { return tabs().CurPanel() == 1; }, 20000));
    EXPECT_EQ(tabs().KolPanelej(), 1);

    // Pressing on the glyph and releasing off it closes nothing.
    QLabel* glyph = header(1)->picClose();
    QTest::mousePress(glyph, Qt::LeftButton, {}, QPoint(7, 7));
    // The release is moved away from the press point, so this press-release pair closes nothing.
    // Paneli(i) reads 0 while tab i is open and 1 once it is closed.
    QTest::mouseRelease(glyph, Qt::LeftButton, {}, QPoint(20, 7));
    EXPECT_EQ(tabs().Paneli(1), 0);
    // A right-button press and release on it closes the tab.
    QTest::mousePress(glyph, Qt::RightButton, {}, QPoint(7, 7));
    QTest::mouseRelease(glyph, Qt::RightButton, {}, QPoint(7, 7));
    EXPECT_EQ(tabs().Paneli(1), 1);
    EXPECT_EQ(tabs().KolOtkrytyh(), 0);
    EXPECT_EQ(tabs().CurPanel(), 0);
    EXPECT_TRUE(view().isVisible());

    // A new tab takes a new index; Ctrl+F4 closes it, and does nothing on tab 0.
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.tova3")));
    ASSERT_TRUE(waitFor([&] { return tabs().KolPanelej() == 2; }, 20000));
    EXPECT_EQ(tabs().CurPanel(), 2);
    // Ctrl+F4 goes to tab 2's input widget and closes that tab, returning to tab 0. Pressed on the
    // catalogue page, it leaves tab 0 open and current.
    QTest::keyClick(input(*pageView(2)), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(tabs().Paneli(2), 1);
    EXPECT_EQ(tabs().CurPanel(), 0);
    QTest::keyClick(input(view()), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(tabs().CurPanel(), 0);
    EXPECT_EQ(tabs().Paneli(0), 0);
}

TEST_F(ViewerTest, HelpAndFoundListShortcuts) {
    importCatalogue(kTwoSections);
    start();
    // F1 twice: one help tab, activated again the second time.
    QTest::keyClick(input(view()), Qt::Key_F1);
    ASSERT_EQ(tabs().KolPanelej(), 1);
    EXPECT_EQ(header(1)->toolTip(), QStringLiteral("Справка"));
    EXPECT_TRUE(waitFor([&] { return bodyText(*pageView(1)).contains(QStringLiteral("F1")); }, 20000));
    // A click on header 0's label activates the catalogue just as a click on the header does.
    QTest::mouseClick(header(0)->Label1(), Qt::LeftButton);
    EXPECT_EQ(tabs().CurPanel(), 0);
    // The second F1 finds the open help tab and activates it; KolPanelej stays 1.
    QTest::keyClick(input(view()), Qt::Key_F1);
    EXPECT_EQ(tabs().KolPanelej(), 1);
    EXPECT_EQ(tabs().CurPanel(), 1);
    QTest::mouseClick(header(0), Qt::LeftButton, {}, QPoint(60, 10));

    // F4 shows the found list once a result exists, and nothing while it is shown.
    QTest::keyClick(input(view()), Qt::Key_F4);
    EXPECT_EQ(state.ShownPage, PageRazdel);  // disabled before any search
    // One found result is put straight into state, and the found-list item is enabled, as a search
    // would leave them. F4 then shows PageFound with a heading for one result. A second F4 while
    // that page is shown leaves it as it is.
    state.Najdeno = {Tovar{QStringLiteral("http://shop.orvex.example/goods.php?id=9"), QStringLiteral("CD"),
                           QStringLiteral("Найденный"), QStringLiteral("99 RUR")}};
    state.KolNajdeno = 0;
    form->EnableFoundShow(true);
    QTest::keyClick(input(view()), Qt::Key_F4);
    EXPECT_EQ(state.ShownPage, PageFound);
    EXPECT_TRUE(waitFor([&] { return text().contains(QStringLiteral("Список найденного (1)")); }, 20000));
    QTest::keyClick(input(view()), Qt::Key_F4);
    EXPECT_EQ(state.ShownPage, PageFound);

    // tovf0 opens the found goods in tab 2, since tab 1 is help. The tab is titled with the found
    // name.
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.tovf0")));
    ASSERT_TRUE(waitFor([&] { return tabs().KolPanelej() == 2; }, 20000));
    EXPECT_EQ(header(2)->toolTip(), QStringLiteral("Найденный"));
}

TEST_F(ViewerTest, CataloguePageRefusesKeysMenuAndSelection) {
    importCatalogue(kTwoSections);
    start();
    // A mark in the page's document: a reload or history move would lose it.
    evalJs(view(), QStringLiteral("window.mark = 42"));
    // F5, Backspace, Alt+Left and Ctrl+R are reload and history keys. window.mark surviving shows
    // none of them reloaded or moved the page.
    for (auto key : {Qt::Key_F5, Qt::Key_Backspace})
        QTest::keyClick(input(view()), key);
    QTest::keyClick(input(view()), Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(input(view()), Qt::Key_R, Qt::ControlModifier);
    settle();
    EXPECT_EQ(evalJs(view(), QStringLiteral("window.mark")).toInt(), 42);

    // Ctrl+A, a drag from 200 px left of the link to 200 px right and 40 px below it, and a double
    // click on the link all try to select text. The selection must stay empty.
    QTest::keyClick(input(view()), Qt::Key_A, Qt::ControlModifier);
    const QPoint a = centreOf(view(), QStringLiteral("a[href='http://www.razd0']"));
    QTest::mousePress(input(view()), Qt::LeftButton, {}, a - QPoint(200, 0));
    QTest::mouseMove(input(view()), a + QPoint(200, 40));
    QTest::mouseRelease(input(view()), Qt::LeftButton, {}, a + QPoint(200, 40));
    QTest::mouseDClick(input(view()), Qt::LeftButton, {}, a);
    settle(300);
    EXPECT_EQ(selection(view()), QString());

    // A right click opens no popup menu.
    QTest::mouseClick(input(view()), Qt::RightButton, {}, a);
    settle(300);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(ViewerTest, ForeignLinkOpensOutside) {
    // The description reaches the goods of Видео (razd1), which the test opens next.
    importCatalogue(kTwoSections, QStringLiteral("Смотрите <a href='http://example.org/x'>сайт</a>"));
    start();
    timer()->stop();
    click(QStringLiteral("http://www.razd1"));
    // The foreign link goes to the opener seam once. The page stays on the goods list and no tab
    // is opened.
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://example.org/x")));
    ASSERT_TRUE(waitFor([] { return !seams::openedUrls().isEmpty(); }, 20000));
    EXPECT_EQ(seams::openedUrls(), QStringList{QStringLiteral("http://example.org/x")});
    EXPECT_EQ(state.ShownPage, PageTovary);
    EXPECT_EQ(tabs().KolPanelej(), 0);
}

// Catches what the browser engine itself would hand to the desktop for a
// scheme it does not know.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    // Each listed scheme is routed to this object's "open" slot, which QDesktopServices calls by
    // name; that is why open is Q_INVOKABLE.
    explicit DesktopOpener(const QStringList& schemes) : schemes_(schemes) {
        for (const QString& s : schemes_) QDesktopServices::setUrlHandler(s, this, "open");
    }
    // The handlers are removed again so they do not outlive this object.
    ~DesktopOpener() override {
        for (const QString& s : schemes_) QDesktopServices::unsetUrlHandler(s);
    }
    Q_INVOKABLE void open(const QUrl& url) { opened << url.toString(); }
    // Every URL passed in for a registered scheme, in arrival order.
    QStringList opened;

private:
    QStringList schemes_;
};

TEST_F(ViewerTest, OnlyWebLinksLeaveAndTheCatalogueViewNeverLeavesItsPages) {
    // Handlers for schemes the engine might pass outward. The test expects none of them to be
    // called.
    DesktopOpener desktop({QStringLiteral("httpx"), QStringLiteral("http-foo"), QStringLiteral("mailto"),
                           QStringLiteral("file"), QStringLiteral("data")});
    // A price list's description may link anything; only http: and https:
    // addresses go to the desktop's opener, whatever their case.
    const QStringList dropped = {QStringLiteral("about:blank"), QStringLiteral("data:text/html,<b>x</b>"),
                                 QStringLiteral("file:///etc/hostname"), QStringLiteral("javascript:void(0)"),
                                 QStringLiteral("httpx://example.org/a"), QStringLiteral("http-foo:bar"),
                                 QStringLiteral("mailto:a@example.org"), QStringLiteral("about:version")};
    const QStringList opened = {QStringLiteral("HTTP://Example.org/Up"), QStringLiteral("https://example.org/s")};
    QString description = QStringLiteral("Ссылки:");
    for (const QString& href : dropped + opened)
        description += QStringLiteral(" <a href='%1'>%2</a>").arg(href, href.left(6));
    importCatalogue(kTwoSections, description);
    start();
    timer()->stop();
    click(QStringLiteral("http://www.razd1"));
    ASSERT_EQ(state.ShownPage, PageTovary);
    // Each dropped link is judged against this snapshot: same text, the page still on the katalog
    // scheme, nothing opened and no tab.
    const QString goods = text();
    ASSERT_TRUE(goods.contains(QStringLiteral("Видео 001")));

    for (const QString& href : dropped) {
        ASSERT_TRUE(clickLink(view(), href)) << href.toStdString();
        // Gives any navigation the click might start time to happen before the checks.
        settle(600);
        EXPECT_EQ(view().page()->url().scheme(), QStringLiteral("katalog")) << href.toStdString();
        EXPECT_EQ(text(), goods) << href.toStdString();
        EXPECT_TRUE(seams::openedUrls().isEmpty()) << href.toStdString() << " " << seams::openedUrls().join(' ').toStdString();
        EXPECT_EQ(tabs().KolPanelej(), 0) << href.toStdString();
    }
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(' ').toStdString();
    for (const QString& href : opened) {
        // Cleared per link so value(0) is this link's own call. The URLs are compared as QUrl,
        // which lower-cases scheme and host, so the upper-case address matches its opened form.
        seams::clear();
        ASSERT_TRUE(clickLink(view(), href)) << href.toStdString();
        ASSERT_TRUE(waitFor([] { return !seams::openedUrls().isEmpty(); }, 20000)) << href.toStdString();
        EXPECT_EQ(QUrl(seams::openedUrls().value(0)), QUrl(href)) << seams::openedUrls().join(' ').toStdString();
        EXPECT_EQ(view().page()->url().scheme(), QStringLiteral("katalog"));
    }
    // The program's own links still run as commands.
    click(QStringLiteral("http://www.lraz"));
    EXPECT_EQ(state.ShownPage, PageRazdel);
    EXPECT_TRUE(seams::shownMessages().isEmpty());
}

// VyborOtveta is the link dispatcher, called directly here without a catalogue. The first list
// holds other schemes, including the look-alikes httpx, http-foo and httpfile, and none must reach
// the opener. The second list holds http and https in any letter case, even without slashes, and
// each is passed on unchanged.
TEST_F(ViewerTest, DispatcherOpensOnlyWebAddresses) {
    start();
    for (const char* link : {"httpx://example.org/", "http-foo:bar", "httpfile:///etc/passwd", "ftp://example.org/",
                             "file:///etc/hostname"}) {
        form->VyborOtveta(QString::fromLatin1(link));
        EXPECT_TRUE(seams::openedUrls().isEmpty()) << link;
    }
    for (const char* link : {"http:example.org", "HTTPS://EXAMPLE.ORG/", "http://example.org/x"}) {
        seams::clear();
        form->VyborOtveta(QString::fromLatin1(link));
        EXPECT_EQ(seams::openedUrls(), QStringList{QString::fromLatin1(link)}) << link;
    }
    EXPECT_EQ(state.ShownPage, PageRazdel);
}

TEST_F(ViewerTest, HandMadeLinksAreRefused) {
    importCatalogue(kTwoSections);
    start();
    timer()->stop();
    const QString before = text();
    // With two sections only razd0 and razd1 exist, so razd2, razd-1 and the huge number are out
    // of range. Goods, page, found, search and site links mean nothing on the section list. The
    // trailing slashes match the form the engine gives links.
    for (const char* link : {"http://www.razd2/", "http://www.razd-1/", "http://www.tova1/", "http://www.strn1/",
                             "http://www.tovf0/", "http://www.strf1/", "http://www.foun/", "http://www.site/",
                             "http://www.razd99999999999/"}) {
        form->VyborOtveta(QString::fromLatin1(link));
        EXPECT_EQ(state.ShownPage, PageRazdel) << link;
        EXPECT_EQ(state.TekRazdel, -1) << link;
        EXPECT_EQ(tabs().KolPanelej(), 0) << link;
    }
    // razd1 with a trailing slash is valid and opens Видео.
    form->VyborOtveta(QStringLiteral("http://www.razd1/"));
    ASSERT_EQ(state.ShownPage, PageTovary);
    // Видео has 3 goods on one page. tova0 and tova4 fall outside 1..3, and strn0 and strn2 are
    // not page 1, so each changes nothing.
    for (const char* link : {"http://www.tova0/", "http://www.tova4/", "http://www.strn0/", "http://www.strn2/"}) {
        form->VyborOtveta(QString::fromLatin1(link));
        EXPECT_EQ(tabs().KolPanelej(), 0) << link;
        EXPECT_EQ(state.TekStranica, 1) << link;
    }
    // site is valid on a goods page: it opens one tab titled with the section's name.
    form->VyborOtveta(QStringLiteral("http://www.site/"));
    EXPECT_EQ(tabs().KolPanelej(), 1);
    EXPECT_EQ(header(1)->toolTip(), QStringLiteral("Видео"));
    EXPECT_TRUE(seams::shownMessages().isEmpty());
    EXPECT_TRUE(seams::openedUrls().isEmpty());
    Q_UNUSED(before);
}

TEST_F(ViewerTest, StyleChangeAndSettingsAtExit) {
    importCatalogue(kTwoSections);
    // A header line, four blocks of five values each, two colours and an empty line. The first of
    // the two colours is what StyleLink reports below.
    QByteArray style = "[lumeno_style]\r\n";
    for (int i = 0; i < 4; ++i) style += "#123456\r\nArial\r\n0\r\n1\r\n14\r\n";
    style += "#00AA00\r\n#FF0000\r\n\r\n";
    textfile::writeFile(app + QStringLiteral("Стиль/") + cp1251::decode("\xcc\xee\xe9 \xf1\xf2\xe8\xeb\xfc.stl"), style);
    // Its header differs from the accepted one only by an upper-case first letter.
    textfile::writeFile(app + QStringLiteral("Стиль/Чужой.stl"), "[Lumeno_style]\r\n");
    start();

    // The refused style produces one message naming the full path in doubled quotes, and StyleFile
    // keeps the default.
    form->OpenStyle(QStringLiteral("Чужой.stl"));
    ASSERT_EQ(seams::shownMessages().size(), 1);
    EXPECT_EQ(seams::shownMessages()[0].text,
              QStringLiteral("Файл ''") + app + QStringLiteral("Стиль/Чужой.stl'' не подходит к программе."));
    EXPECT_EQ(state.StyleFile, QStringLiteral("Стандарт.stl"));

    // The accepted style renames the menu item and sets StyleLink from its colour. The page is
    // restyled too: #00AA00 gives rgb(0, 170, 0), since 0xAA = 170.
    form->OpenStyle(QStringLiteral("Мой стиль.stl"));
    EXPECT_EQ(action(form.get(), QStringLiteral("MenuStyle"))->text(), QStringLiteral("Выбор стиля (Мой стиль.stl)"));
    EXPECT_EQ(state.StyleLink, QStringLiteral("color:#00AA00"));
    // The section list on screen is rebuilt in the new style at once.
    EXPECT_EQ(evalJs(view(), QStringLiteral("getComputedStyle(document.querySelector('a.link')).color")).toString(),
              QStringLiteral("rgb(0, 170, 0)"));

    // Closing writes the chosen style's name to Options.ini in Windows-1251 with CRLF.
    form->close();
    QFile ini(app + QStringLiteral("Каталог/Options.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), cp1251::encode(QStringLiteral("Мой стиль.stl\r\n")));
    form.reset();

    // The next start loads the saved style.
    state = ViewerState();
    form = Main(state, app);
    EXPECT_EQ(state.StyleFile, QStringLiteral("Мой стиль.stl"));
}

TEST_F(ViewerTest, HeaderRowAndBandsFollowThePixelRules) {
    start();
    // The client area's y offset is the menu bar height. Resizing to menu + 400 therefore leaves a
    // client area of 600×400.
    const int menu = control(form.get(), QStringLiteral("client"))->y();
    form->resize(600, menu + 400);
    ASSERT_TRUE(waitFor([&] { return control(form.get(), QStringLiteral("client"))->width() == 600 && control(form.get(), QStringLiteral("client"))->height() == 400; }, 3000));
    // Each header takes its share of the row minus 2 (600/1 − 2 = 598) and is 25 high. The strip
    // sits at y 27 and is 71 high, and the page fills the remaining 300 from y 100.
    EXPECT_EQ(header(0)->geometry(), QRect(0, 0, 598, 25));
    EXPECT_EQ(strip(0)->geometry(), QRect(0, 27, 600, 71));
    EXPECT_EQ(pageView(0)->geometry(), QRect(0, 100, 600, 300));

    for (int i = 1; i <= 2; ++i) form->NewPanel(QStringLiteral("Файл %1").arg(i), app + QStringLiteral("Справка.htm"));
    // Three tabs: 600/3 = 200 per header, each 198 wide.
    for (int i = 0; i <= 2; ++i) EXPECT_EQ(header(i)->geometry(), QRect(200 * i, 0, 198, 25)) << i;
    EXPECT_EQ(pageView(2)->geometry(), QRect(0, 100, 600, 300));

    for (int i = 3; i <= 6; ++i) form->NewPanel(QStringLiteral("Файл %1").arg(i), app + QStringLiteral("Справка.htm"));
    // Seven tabs: 600/7 = 85 by integer division, each 83 wide. 7·85 = 595 leaves 5 px unused.
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(header(i)->geometry(), QRect(85 * i, 0, 83, 25)) << i;

    // Closing tab 2 packs the headers to its right leftwards.
    form->UnloadPanel(2);
    // Six tabs remain open: 600/6 = 100, so header 3 moves into slot 2 at x 200 with width 98.
    EXPECT_EQ(header(3)->geometry(), QRect(100 * 2, 0, 98, 25));
    // The new tab is counted as the 7th ever made. Closed indices are not reused.
    form->NewPanel(QStringLiteral("Новая"), app + QStringLiteral("Справка.htm"));
    EXPECT_EQ(tabs().KolPanelej(), 7);

    // Activating the tab already active changes nothing, not even the menu item.
    action(form.get(), QStringLiteral("MenuClose"))->setEnabled(false);
    // Activating the current tab returns early, so the item disabled by hand stays disabled.
    form->ActivePanel(tabs().CurPanel());
    EXPECT_FALSE(action(form.get(), QStringLiteral("MenuClose"))->isEnabled());

    // Minimising lays nothing out; restoring lays everything out again.
    const QRect header0 = header(0)->geometry();
    form->showMinimized();
    ASSERT_TRUE(waitFor([&] { return form->isMinimized(); }, 3000));
    // A stray geometry set while minimised survives 200 ms, which shows no layout ran. showNormal
    // restores the layout from before.
    header(0)->setGeometry(1, 1, 10, 10);
    settle(200);
    EXPECT_EQ(header(0)->geometry(), QRect(1, 1, 10, 10));
    form->showNormal();
    ASSERT_TRUE(waitFor([&] { return !form->isMinimized(); }, 3000));
    EXPECT_EQ(header(0)->geometry(), header0);
}

// A close that arrives while an earlier close of the same tab still lets
// window events run finds the tab closed already: nothing is counted twice,
// the closing tab is neither activated nor matched by title, and the header
// row is shared by the tabs really open.
TEST_F(ViewerTest, ClosingATabTwiceClosesItOnce) {
    start();
    const int menu = control(form.get(), QStringLiteral("client"))->y();
    form->resize(600, menu + 400);
    ASSERT_TRUE(waitFor([&] { return tabs().width() == 600 && tabs().height() == 400; }, 3000));
    const QString help = app + QStringLiteral("Справка.htm");
    // Tabs 1 to 3 are opened, and the last one opened becomes current.
    for (int i = 1; i <= 3; ++i) form->NewPanel(QStringLiteral("Файл %1").arg(i), help);
    ASSERT_EQ(tabs().KolOtkrytyh(), 3);
    ASSERT_EQ(tabs().CurPanel(), 3);
    QAction* menuClose = action(form.get(), QStringLiteral("MenuClose"));
    // w = 600 / open tabs, e.g. 4 open → 150 each, with headers 148 wide at 0, 150, 300, 450.
    const auto expectHeaders = [&](const QList<int>& open) {
        const int w = 600 / int(open.size());
        for (int n = 0; n < open.size(); ++n)
            EXPECT_EQ(header(open[n])->geometry(), QRect(n * w, 0, w - 2, 25)) << open[n];
    };

    // Queued before the event loop runs: a close of tab 2, a click on its
    // header, the same title opened again and a second close of tab 2.
    const auto queue = [&](std::function<void()> call) {
        // Queued calls run through the event loop in the order posted, only once waitFor spins
        // that loop.
        QMetaObject::invokeMethod(&tabs(), std::move(call), Qt::QueuedConnection);
    };
    queue([&] { tabs().UnloadPanel(2); });
    queue([&] { tabs().ActivePanel(2); });
    queue([&] { form->NewPanel(QStringLiteral("Файл 2"), help); });
    queue([&] { tabs().UnloadPanel(2); });
    // Tab 2 is closed once. Reopening "Файл 2" made a new tab 4 instead of matching the closing
    // tab 2, and the second close of 2 found nothing to do.
    ASSERT_TRUE(waitFor([&] { return tabs().KolPanelej() == 4 && !tabs().header(2); }, 5000));
    settle(200);
    EXPECT_EQ(tabs().Paneli(2), 1);
    EXPECT_EQ(tabs().KolOtkrytyh(), 3);
    EXPECT_EQ(tabs().CurPanel(), 4);
    EXPECT_EQ(header(4)->toolTip(), QStringLiteral("Файл 2"));
    EXPECT_TRUE(pageView(4)->isVisible());
    EXPECT_FALSE(pageView(0)->isVisible());
    EXPECT_TRUE(menuClose->isEnabled());
    // Four open headers (0, 1, 3 and 4) share the row at 150 each.
    expectHeaders({0, 1, 3, 4});

    // Two clicks on the active tab's close glyph in quick succession.
    QLabel* glyph = header(4)->picClose();
    for (int n = 0; n < 2; ++n) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // Posted events are all queued before the first is handled. The second click therefore
            // arrives only after the first one's handling has started.
            QCoreApplication::postEvent(glyph, new QMouseEvent(type, QPointF(7, 7), glyph->mapToGlobal(QPointF(7, 7)),
                                                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        }
    }
    // Only one close happened: tabs 1 and 3 remain open. The catalogue is current, so the close
    // item is disabled.
    ASSERT_TRUE(waitFor([&] { return !tabs().IsOpen(4); }, 5000));
    settle(200);
    EXPECT_EQ(tabs().KolOtkrytyh(), 2);
    EXPECT_EQ(tabs().CurPanel(), 0);
    EXPECT_TRUE(pageView(0)->isVisible());
    EXPECT_FALSE(menuClose->isEnabled());
    // Three open headers at 200 each.
    expectHeaders({0, 1, 3});

    // Ctrl+F4 twice quickly on tab 1: the second press comes while the first
    // close runs, and closes neither tab 1 again nor tab 3.
    form->ActivePanel(1);
    ASSERT_EQ(tabs().CurPanel(), 1);
    // The zero-delay timer sends a second Ctrl+F4 to the window the next time the event loop
    // turns, after the first press has started closing tab 1.
    QTimer::singleShot(0, form.get(), [&] { QTest::keyClick(form.get(), Qt::Key_F4, Qt::ControlModifier); });
    QTest::keyClick(input(*pageView(1)), Qt::Key_F4, Qt::ControlModifier);
    settle(200);
    // Only tab 1 closed: tab 3 stays open and KolPanelej keeps counting the 4 tabs ever made.
    EXPECT_EQ(tabs().Paneli(1), 1);
    EXPECT_EQ(tabs().Paneli(3), 0);
    EXPECT_EQ(tabs().KolOtkrytyh(), 1);
    EXPECT_EQ(tabs().KolPanelej(), 4);
    EXPECT_EQ(tabs().CurPanel(), 0);
    EXPECT_FALSE(menuClose->isEnabled());
    expectHeaders({0, 3});
}

TEST_F(ViewerTest, StripOnlineCheckAgainstLoopbackServer) {
    LoopbackServer server;
    server.add("/ad.html", "text/html", "<html><body>Реклама<img src='/google/ad.png'></body></html>");
    // Served as image/png under a path holding the lower-case word that, per
    // TimerTicksAndStripStatusTexts, stops the timer when strip 0 reports it.
    server.add("/google/ad.png", "image/png", QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg=="));
    importCatalogue(kTwoSections);
    start();
    ASSERT_TRUE(timer()->isActive());

    // A strip that cannot load its page keeps sections closed.
    form->SetReklamaURL(QStringLiteral("http://127.0.0.1:%1/ad.html").arg(LoopbackServer::closedPort()));
    form->ShowRazdel();
    settle(1500);
    EXPECT_TRUE(timer()->isActive());

    // With the real server, the timer stops once the strip's page and its image load. The server
    // saw the image request, and a section then opens.
    form->SetReklamaURL(server.url(QStringLiteral("/ad.html")));
    form->ShowRazdel();
    ASSERT_TRUE(waitFor([&] { return !timer()->isActive(); }, 10000));
    EXPECT_TRUE(server.requested().contains(QStringLiteral("/google/ad.png")));
    click(QStringLiteral("http://www.razd0"));
    EXPECT_EQ(state.ShownPage, PageTovary);
}

TEST_F(ViewerTest, TimerTicksAndStripStatusTexts) {
    LoopbackServer server;
    server.add("/last.html", "text/html", "<html><body>last</body></html>");
    server.add("/direct.html", "text/html", "<html><body>direct</body></html>");
    start();
    ASSERT_TRUE(timer()->isActive());
    // The window starts the timer ticking every 10 s.
    EXPECT_EQ(timer()->interval(), 10000);

    // A tick with no status text sends strip 0 nowhere; with one, to that address.
    timer()->setInterval(100);
    emit pageView(0)->StatusTextChange(QString());
    settle(400);
    EXPECT_TRUE(server.requested().isEmpty());
    emit pageView(0)->StatusTextChange(server.url(QStringLiteral("/last.html")));
    // The load depends on the next tick and the real engine, hence the long wait.
    ASSERT_TRUE(waitFor([&] { return server.requested().contains(QStringLiteral("/last.html")); }, 20000));

    // An address written in capitals is loaded at once, without the redirect page.
    form->NewPanel(QStringLiteral("Заглавные"), server.url(QStringLiteral("/direct.html")).replace("http", "HTTP"));
    ASSERT_EQ(tabs().KolPanelej(), 1);
    EXPECT_TRUE(waitFor([&] { return server.requested().contains(QStringLiteral("/direct.html")); }, 1500));
    EXPECT_FALSE(bodyText(*pageView(1)).contains(QStringLiteral("Переадресация")));

    // Only strip 0, and only the exact lower-case word, stops the timer.
    struct Case {
        int strip;
        const char* text;
        bool stops;
    };
    const Case cases[] = {
        {1, "http://www.google.com/", false},
        {0, "http://www.Google.com/", false},
        {0, "http://pagead2.googlesyndication.com/x.js", true},
    };
    // The cases share one timer, so the only stopping case comes last. Placed earlier, the "still
    // active" checks after it would prove nothing.
    for (const auto& c : cases) {
        emit strip(c.strip)->StatusTextChange(QString::fromLatin1(c.text));
        EXPECT_EQ(timer()->isActive(), !c.stops) << c.text;
    }
}

TEST_F(ViewerTest, WritingFlagCoversTheWholeWrite) {
    start();
    // Event handlers that run while a page is written see Writing = 1, also
    // after the write has been handed to the view and until its page has loaded.
    QList<qint32> seen;
    // A zero-interval timer fires on every turn of the event loop. It samples Writing whenever
    // WriteBrowser lets events run.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { seen << state.Writing; });
    probe.start(0);
    form->WriteBrowser(QStringLiteral("<html><body>страница</body></html>"));
    probe.stop();
    ASSERT_FALSE(seen.isEmpty());
    // Every sample reads 1, so the flag never drops early. Right after the call Writing is 0 and
    // the new text is already shown.
    EXPECT_EQ(seen.count(1), seen.size());
    EXPECT_EQ(state.Writing, 0);
    EXPECT_EQ(text(), QStringLiteral("страница"));
}

TEST_F(ViewerTest, LongWorkRunsOffTheWindowThreadAndShowsEverythingInItsOrder) {
    start();
    // The work's size in bytes, and whether RunWork should move the work off the window thread.
    struct Case {
        qint64 bytes;
        bool offThread;
    };
    // These boundaries make the threshold inclusive: 0 and LongWorkBytes − 1 stay on the window
    // thread, while LongWorkBytes and AlwaysLong go off it.
    const QList<Case> cases = {{0, false},
                               {ViewerUi::LongWorkBytes - 1, false},
                               {ViewerUi::LongWorkBytes, true},
                               {ViewerUi::AlwaysLong, true}};
    for (const Case& c : cases) {
        seams::clear();
        bool onWindowThread = true;
        qint32 writing = -1;
        QStringList order;  // what the window did, on its own thread
        QTimer probe;        // the window's thread runs events while long work runs
        // Atomic because the window thread increments it while the worker thread reads it.
        std::atomic<int> ticks{0};
        QObject::connect(&probe, &QTimer::timeout, [&] { ++ticks; });
        probe.start(0);
        // After each ui call the work records what the window shows at that point. WorkRunning
        // during progress, one shown message after Message, and an idle view after WriteBrowser
        // show that each call finished on the window before the work went on.
        form->RunWork(c.bytes, [&](ViewerUi& ui) {
            onWindowThread = QThread::currentThread() == QApplication::instance()->thread();
            writing = state.Writing;
            const int before = ticks;
            ui.WriteProgress(pages::MessagePage(state, pages::LiteralPoisk));
            order << QStringLiteral("progress %1").arg(form->WorkRunning());
            ui.Message(QStringLiteral("сообщение"), ViewerUi::Icon::Information);
            order << QStringLiteral("message %1").arg(seams::shownMessages().size());
            ui.WriteBrowser(QStringLiteral("<html><body>итог</body></html>"));
            order << QStringLiteral("written %1").arg(view().IsWriting());
            // Only off the window thread can the work wait for ticks. On that thread the event
            // loop does not turn while the work blocks.
            if (!onWindowThread) {
                // The window keeps running its events while the work runs.
                QElapsedTimer waited;
                waited.start();
                while (ticks <= before && waited.elapsed() < 20000) QThread::msleep(5);
                order << QStringLiteral("ticked %1").arg(ticks > before);
            }
        });
        probe.stop();
        const QString progress = c.offThread ? QStringLiteral("progress 1") : QStringLiteral("progress 0");
        QStringList expected = {progress, QStringLiteral("message 1"), QStringLiteral("written 0")};
        if (c.offThread) expected << QStringLiteral("ticked 1");
        // Writing reads 1 during off-thread work and 0 on the window thread. Afterwards it is 0,
        // no work is running, and the last write is on screen.
        EXPECT_EQ(onWindowThread, !c.offThread) << c.bytes;
        EXPECT_EQ(writing, c.offThread ? 1 : 0) << c.bytes;
        EXPECT_EQ(order, expected) << c.bytes;
        EXPECT_EQ(state.Writing, 0);
        EXPECT_FALSE(form->WorkRunning());
        EXPECT_EQ(text(), QStringLiteral("итог"));
    }
}

TEST_F(ViewerTest, HostilePriceListReachesNothingOutsideAndGoodsAddressesKeepTheirAmpersands) {
    LoopbackServer server;
    // The server answers every address the hostile description points at, plus the goods address.
    // Any request it logs counts against the page.
    for (const char* path : {"/img.png", "/css", "/refresh", "/goods.php?id=7&from=yml&ref_id=2632"})
        server.add(path, "text/html", "<html><body>магазин</body></html>");
    QByteArray list = testapp::PriceList(
        kTwoSections, {false, QStringLiteral("<img src='%1'><link rel=stylesheet href='%2'>"
                                             "<meta http-equiv=refresh content='0;url=%3'>")
                              .arg(server.url(QStringLiteral("/img.png")), server.url(QStringLiteral("/css")),
                                   server.url(QStringLiteral("/refresh")))});
    // The first goods' address as shops write it in XML: "&" as "&amp;".
    list.replace("http://shop.orvex.example/goods.php?id=1<",
                 server.url(QStringLiteral("/goods.php?id=7&amp;from=yml<")).toLatin1());
    QDir().mkpath(app + QStringLiteral("Каталог"));
    ASSERT_TRUE(textfile::writeFile(dir.path() + QStringLiteral("/price.xml"), list));
    {
        // The import is run here by hand, and its messages are not checked.
        ViewerState s;
        s.PathKatalog = app + QStringLiteral("Каталог/");
        RecordingUi ui;
        AnalizBD(s, ui, dir.path() + QStringLiteral("/price.xml"));
    }
    start();
    timer()->stop();
    click(QStringLiteral("http://www.razd1"));  // Видео, whose first goods carry the markup
    ASSERT_EQ(state.ShownPage, PageTovary);
    // Gives the embedded image, stylesheet and refresh time to fire. None of them may reach the
    // server, the opener or the catalogue view.
    settle(2500);
    EXPECT_TRUE(server.requested().isEmpty()) << server.requested().join(' ').toStdString();
    EXPECT_TRUE(seams::openedUrls().isEmpty()) << seams::openedUrls().join(' ').toStdString();
    EXPECT_EQ(state.ShownPage, PageTovary);
    EXPECT_EQ(view().page()->url().scheme(), QStringLiteral("katalog"));

    // The goods' tab reaches the shop with "&" where the price list wrote "&amp;".
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.tova1")));
    ASSERT_TRUE(waitFor([&] { return tabs().KolPanelej() == 1; }, 20000));
    EXPECT_TRUE(waitFor([&] { return bodyText(*pageView(1)).contains(QStringLiteral("from=yml")); }, 5000));
    EXPECT_FALSE(bodyText(*pageView(1)).contains(QStringLiteral("&amp;")));
    ASSERT_TRUE(waitFor([&] { return !server.requested().isEmpty(); }, 20000));
    EXPECT_EQ(server.requested(), QStringList{QStringLiteral("/goods.php?id=7&from=yml&ref_id=2632")});
}

TEST_F(ViewerTest, ClickDuringALargeWriteNeverLeavesTheCatalogue) {
    // A 40,000-section index makes a section list of several megabytes.
    QVector<Razdel> razdely(40000);
    for (int i = 0; i < razdely.size(); ++i) {
        razdely[i].Id = QString::number(i + 1);
        razdely[i].Name = QStringLiteral("Раздел номер %1").arg(i + 1);
        razdely[i].Kol = 1;
    }
    QDir().mkpath(app + QStringLiteral("Каталог"));
    ASSERT_TRUE(textfile::writeFile(app + QStringLiteral("Каталог/") + IndexFileName, IndexBytes(razdely)));
    start();
    // The partner page holds the regi link. The mouse is moved onto it so the old page has a
    // hovered link under the cursor.
    form->Partner();
    const QPoint regi = centreOf(view(), QStringLiteral("a[href='http://www.regi']"));
    ASSERT_GE(regi.x(), 0);
    QTest::mouseMove(input(view()), regi + QPoint(1, 0));
    QTest::mouseMove(input(view()), regi);
    settle(300);

    // The user clicks "Регистрация" on the old page while the list is written.
    bool clicked = false;
    QStringList schemes;
    QTimer probe;
    // Every 5 ms the view's scheme is recorded. The first time Writing reads 1, the old page's
    // regi position is clicked once.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        schemes << view().page()->url().scheme();
        if (!clicked && state.Writing == 1) {
            clicked = true;
            QTest::mouseClick(input(view()), Qt::LeftButton, {}, regi);
        }
    });
    probe.start(5);
    form->ShowRazdel();
    // On a loaded machine the list may take longer than the writer waits.
    const QString shown = QStringLiteral("document.body.innerText.indexOf('Раздел номер 40000') >= 0");
    // Up to 60 s for the last section to appear.
    EXPECT_TRUE(waitFor([&] { return evalJs(view(), shown).toBool(); }, 60000));
    settle(1000);
    probe.stop();
    ASSERT_TRUE(clicked);
    schemes.removeDuplicates();
    // katalog is the only scheme ever seen, so the click during the write never moved the view,
    // not even briefly. The section list is what ends up shown.
    EXPECT_EQ(schemes, QStringList{QStringLiteral("katalog")});
    EXPECT_EQ(view().page()->url().scheme(), QStringLiteral("katalog"));
    EXPECT_EQ(state.ShownPage, PageRazdel);
}

TEST_F(ViewerTest, NoLinkTakesTheFocusByItself) {
    importCatalogue(kTwoSections);
    start();
    // The tag name of the element holding focus in the page, or empty when there is none.
    const auto focused = [&] {
        return evalJs(view(), QStringLiteral("document.activeElement ? document.activeElement.tagName : ''")).toString();
    };
    // At start-up the window hands the focus to the page as if by Tab.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == input(view()); }, 5000));
    settle(500);
    // BODY means the focus sits on the page itself and on no link.
    EXPECT_EQ(focused(), QStringLiteral("BODY"));

    // Closing a tab hands the focus back the same way.
    form->Partner();
    // regi opens tab 1, and Ctrl+F4 closes it again.
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.regi")));
    ASSERT_TRUE(waitFor([&] { return tabs().KolPanelej() == 1; }, 20000));
    QTest::keyClick(input(*pageView(1)), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(tabs().CurPanel(), 0);
    // After the list is rewritten, the focus must not have landed on an anchor (tag A).
    form->ShowRazdel();
    settle(500);
    EXPECT_NE(focused(), QStringLiteral("A"));
}

#include "ViewerTest.moc"
