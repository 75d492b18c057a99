// The browser view with the real engine, offscreen: writing and loading pages,
// status texts and the navigation event, the catalogue lock-down, silent mode
// and the load reports of advertisement strips.

#include "webview/BrowserView.h"
#include "textfile/Cp1251.h"
#include "tests/support/GuiTestUtil.h"
#include "tests/webview/LoopbackServer.h"
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWebEngineLoadingInfo>
#include <gtest/gtest.h>

namespace {

using guitest::bodyText;
using guitest::evalJs;
using guitest::selection;
using guitest::settle;
using guitest::waitFor;

// Centre of the element with the given id, in the view's coordinates.
QPoint centreOf(BrowserView& view, const QString& id) {
    // Runs a script that returns [x, y] from getBoundingClientRect, which is relative to the
    // page's viewport. That matches the view's coordinates because the view fills the window from
    // (0, 0). If no element has that id, the script throws and the list comes back empty; value()
    // then yields invalid variants and the point is (0, 0).
    const QVariantList r = evalJs(view, QStringLiteral("(function(){var b=document.getElementById('%1')"
                                                       ".getBoundingClientRect();return [b.left+b.width/2,"
                                                       "b.top+b.height/2];})()")
                                            .arg(id))
                               .toList();
    // int() truncates toward zero: a centre at (123.7, 88.2) becomes (123, 88), still inside any
    // element wider than a pixel.
    return QPoint(int(r.value(0).toDouble()), int(r.value(1).toDouble()));
}

// Wraps a body in a document whose meta declares windows-1251. Tests that check
// document.characterSet depend on that declaration reaching the engine.
QString page(const QString& body) {
    return QStringLiteral("<html><head><meta http-equiv='Content-Type' content='text/html; charset=windows-1251'>"
                          "</head><body>") +
           body + QStringLiteral("</body></html>");
}

// Each test gets a fresh 800x600 window whose whole area is the view under test. The fixture
// records every StatusTextChange text and every BeforeNavigate address in arrival order;
// cancelNavigations decides the answer given to each navigation.
class BrowserViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The view is a child of the window, so the window's destruction at the end of each test
        // also deletes the view.
        window.resize(800, 600);
        view = new BrowserView(&window);
        view->setGeometry(0, 0, 800, 600);
        window.show();
        window.activateWindow();
        // A fatal assertion here skips the test body, so no test runs against a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Without a window manager (a bare X server) nothing activates windows.
        if (!QTest::qWaitForWindowActive(&window, 2000)) QApplication::setActiveWindow(&window);
        // Empty texts are recorded too: tests look for an empty last entry to see that the status
        // was cleared.
        QObject::connect(view, &BrowserView::StatusTextChange, [this](const QString& t) { statusTexts << t; });
        // Qt calls slots in connection order, so this one runs before any handler a test connects
        // later. Such a handler can still overwrite *cancel after this line has set it.
        QObject::connect(view, &BrowserView::BeforeNavigate, [this](const QString& url, bool* cancel) {
            navigations << url;
            *cancel = cancelNavigations;
        });
    }

    // A fatal assertion in this helper returns only from the helper, not from the calling test.
    // Tests that must stop on a failed write should follow it with their own checks.
    void write(const QString& html) {
        view->WriteDocument(html);
        // Generous: a page of several megabytes on a loaded machine takes long.
        ASSERT_TRUE(view->WaitForWrite(60000));
    }

    // The widget that takes the view's keyboard and mouse input.
    QWidget* input() const {
        // The engine takes input through a child widget set as the view's focus proxy. Events go
        // there when one exists, and to the view itself otherwise.
        QWidget* proxy = view->webView()->focusProxy();
        return proxy ? proxy : view->webView();
    }

    // Builds the event by hand so a test can choose its exact type, including MouseButtonDblClick.
    // The button is always Left, and buttons is the state after the event, hence NoButton on
    // release. Each event advances QTest's shared timestamp by 20 ms, which keeps these events
    // ordered with QTest's own and close enough together to count as one multi-click.
    void sendMouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), input()->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        event.setTimestamp(QTest::lastMouseTimestamp += 20);
        QApplication::sendEvent(input(), &event);
    }

    // Moves the pointer there (through a point beside it: a move to where the
    // pointer already is produces no event).
    void hover(const QPoint& at) {
        // A point 3 pixels below comes first: if the pointer were already at the target, the
        // second move alone would produce no event.
        QTest::mouseMove(input(), at + QPoint(0, 3));
        QTest::mouseMove(input(), at);
    }

    QWidget window;
    BrowserView* view = nullptr;
    QStringList statusTexts;
    QStringList navigations;
    // False by default, so navigations go ahead unless a test asks for them to be cancelled.
    bool cancelNavigations = false;
};

// ---------------------------------------------------------------------------
// Writing pages

TEST_F(BrowserViewTest, WrittenPageIsShownAsWindows1251FromItsTop) {
    // A new view reports no document until something is written or loaded.
    EXPECT_FALSE(view->HasDocument());
    const QString first = page(QStringLiteral("<div style='height:5000px'>верх</div><p id=end>Ёжик ёж</p>"));
    write(first);
    EXPECT_TRUE(view->HasDocument());
    EXPECT_FALSE(view->IsWriting());
    // Confirms that the charset declared by page() took effect, not some default.
    EXPECT_EQ(evalJs(*view, QStringLiteral("document.characterSet")).toString(), QStringLiteral("windows-1251"));
    EXPECT_EQ(evalJs(*view, QStringLiteral("document.getElementById('end').textContent")).toString(),
              QStringLiteral("Ёжик ёж"));

    // Scrolling may be applied asynchronously, so the test waits until scrollY is nonzero. That
    // makes the later check for 0 show that the new write reset the position, rather than that the
    // scroll never happened.
    evalJs(*view, QStringLiteral("window.scrollTo(0, 4000)"));
    ASSERT_TRUE(waitFor([&] { return evalJs(*view, QStringLiteral("window.scrollY")).toInt() > 0; }));
    write(page(QStringLiteral("<div style='height:5000px'>Новая страница — №1 €</div>")));
    EXPECT_EQ(evalJs(*view, QStringLiteral("window.scrollY")).toInt(), 0);
    EXPECT_EQ(bodyText(*view), QStringLiteral("Новая страница — №1 €"));
    // Covers both writes above: none of them may reach BeforeNavigate handlers.
    EXPECT_TRUE(navigations.isEmpty()) << "the program's own writes raise no navigation event";
}

TEST_F(BrowserViewTest, CharactersOutsideWindows1251StillShow) {
    // Japanese and a check mark have no windows-1251 byte, yet the body text must come back
    // unchanged.
    write(page(QStringLiteral("<p>日本 ✓</p>")));
    EXPECT_EQ(bodyText(*view), QStringLiteral("日本 ✓"));
}

TEST_F(BrowserViewTest, PagesOfSeveralMegabytesAreWrittenWhole) {
    QString html = QStringLiteral("<html><head><meta http-equiv='Content-Type' content='text/html; "
                                  "charset=windows-1251'></head><body><table>");
    // Each of the 30000 rows is well over 170 encoded bytes, which is what pushes the page past
    // the 5 MiB bound checked below.
    for (int i = 0; i < 30000; ++i)
        html += QStringLiteral("<tr><td><a class='link' href='http://www.razd%1'>Раздел номер %1 с длинным названием "
                               "для проверки размера страницы каталога</a></td><td>товаров в разделе: %1</td></tr>")
                    .arg(i);
    html += QStringLiteral("<p id=last>Конец списка</p></table></body></html>");
    // Guards the test's premise: if the row text is shortened, the page could fall under 5 * 1024
    // * 1024 = 5,242,880 bytes and the test would stop testing large writes.
    ASSERT_GT(cp1251::encode(html).size(), 5 * 1024 * 1024);
    write(html);
    // A full row count plus the paragraph placed after the last row shows that nothing was cut off
    // at the end.
    EXPECT_EQ(evalJs(*view, QStringLiteral("document.getElementsByTagName('tr').length")).toInt(), 30000);
    EXPECT_EQ(evalJs(*view, QStringLiteral("document.getElementById('last').textContent")).toString(),
              QStringLiteral("Конец списка"));
}

TEST_F(BrowserViewTest, DocumentWrittenSignalsTheEndOfEachWrite) {
    int written = 0;
    // Only successful completions are counted.
    QObject::connect(view, &BrowserView::DocumentWritten, [&](bool ok) { written += ok ? 1 : 0; });
    view->WriteDocument(page(QStringLiteral("<p>раз</p>")));
    // IsWriting turns true as soon as WriteDocument returns, before any load has finished.
    EXPECT_TRUE(view->IsWriting());
    // The second write arrives while the first is still in progress, so the first may be
    // superseded. That is why written is checked with >= 1 rather than == 2, and why the shown
    // text must be the second page's.
    view->WriteDocument(page(QStringLiteral("<p>два</p>")));
    ASSERT_TRUE(view->WaitForWrite(20000));
    EXPECT_FALSE(view->IsWriting());
    EXPECT_GE(written, 1);
    EXPECT_EQ(bodyText(*view), QStringLiteral("два"));
}

TEST_F(BrowserViewTest, AWriteHandedOverWhileAnOlderOneIsAboutToShowIsShown) {
    // A progress page is written and not waited for; the result follows while
    // the progress page may be anywhere between its start and its end.
    view->SetCatalogueMode(true);
    bool started = false;
    // Records when the engine starts loading the progress page, so the second write can be timed
    // from that moment.
    QObject::connect(view->page(), &QWebEnginePage::loadingChanged, [&](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) started = true;
    });
    // The result is handed over at moments spread over the older page's load.
    for (int round = 0; round < 40; ++round) {
        started = false;
        view->WriteDocument(page(QStringLiteral("<p>Загрузка...</p>")));
        // Each round begins only after the progress page's load has started, so every hand-over
        // happens against a load already in progress.
        ASSERT_TRUE(waitFor([&] { return started; }, 20000));
        QElapsedTimer spread;
        spread.start();
        while (spread.elapsed() < round) QApplication::processEvents();
        const QString result = QStringLiteral("итог %1").arg(round);
        view->WriteDocument(page(QStringLiteral("<p>%1</p>").arg(result)));
        // Streaming round into the assertion names the failing round in the message.
        EXPECT_TRUE(view->WaitForWrite(20000)) << round;
        // The engine may still be swapping documents when the load is
        // reported: the page must be there at once or a moment later, never
        // lost (it once never came).
        EXPECT_TRUE(waitFor([&] { return bodyText(*view) == result; }, 3000)) << round << ": " << bodyText(*view).toStdString();
    }
}

// ---------------------------------------------------------------------------
// Navigate

TEST_F(BrowserViewTest, AboutDocumentIsShownAndItsMetaRefreshFollowed) {
    // The server answers /shop with the page encoded as windows-1251, matching both its meta tag
    // and the content type.
    LoopbackServer server;
    server.add("/shop", "text/html; charset=windows-1251", cp1251::encode(page(QStringLiteral("<p>Магазин</p>"))));
    // An about: address carrying markup is shown as a document. Its refresh meta sends the page to
    // the server's /shop after 1 second.
    view->Navigate(QStringLiteral("about:<html><head><meta http-equiv='refresh' content='1;URL=%1'></head>"
                                  "<body>Переход на страницу товара...</body></html>")
                       .arg(server.url(QStringLiteral("/shop"))));
    // Returns once the about: document has loaded, which is before the one-second refresh fires;
    // the transient text is checked while it is still shown.
    ASSERT_TRUE(view->WaitForLoad());
    EXPECT_TRUE(view->HasDocument());
    EXPECT_EQ(bodyText(*view), QStringLiteral("Переход на страницу товара..."));
    // The address is awaited separately from the body because it can change before the new content
    // is in place.
    ASSERT_TRUE(waitFor([&] { return view->page()->url() == QUrl(server.url(QStringLiteral("/shop"))); }));
    ASSERT_TRUE(waitFor([&] { return bodyText(*view) == QStringLiteral("Магазин"); })) << bodyText(*view).toStdString();
}

TEST_F(BrowserViewTest, LocalFileIsShownAsHtmlWhateverItsExtension) {
    QTemporaryDir dir;
    // The .bak extension tests that the file is shown as HTML regardless of its name.
    const QString path = dir.filePath(QStringLiteral("0.bak"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A trailing CRLF after the closing tag must not disturb the rendering.
    file.write(cp1251::encode(page(QStringLiteral("<p id=p>Название товара</p>")) + QStringLiteral("\r\n")));
    file.close();

    view->Navigate(path);
    ASSERT_TRUE(view->WaitForLoad());
    EXPECT_TRUE(view->HasDocument());
    EXPECT_EQ(evalJs(*view, QStringLiteral("document.getElementById('p').textContent")).toString(),
              QStringLiteral("Название товара"));
    // Loading a local file through Navigate raises no BeforeNavigate.
    EXPECT_TRUE(navigations.isEmpty());

    // Rewritten and loaded again, as the editor's preview is on every change.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cp1251::encode(page(QStringLiteral("<p id=p>Список разделов</p>"))));
    file.close();
    view->Navigate(path);
    ASSERT_TRUE(view->WaitForLoad());
    EXPECT_EQ(evalJs(*view, QStringLiteral("document.getElementById('p').textContent")).toString(),
              QStringLiteral("Список разделов"));
}

// The server only knows the query in its percent-encoded form. The page loads only if the view
// encodes the raw address, with its Cyrillic and its space, into exactly that form.
TEST_F(BrowserViewTest, WebAddressesMayCarryCyrillicAndSpaces) {
    LoopbackServer server;
    server.add("/item.php?name=%D0%A0%D0%B0%D0%B4%D0%B8%D0%BE%20CD&ref_id=2632", "text/html",
               "<html><body>found</body></html>");
    view->Navigate(server.url(QStringLiteral("/item.php?name=Радио CD&ref_id=2632")));
    ASSERT_TRUE(view->WaitForLoad());
    EXPECT_EQ(bodyText(*view), QStringLiteral("found"));
}

TEST_F(BrowserViewTest, AnAddressLeadingNowhereLeavesAnEmptyDocument) {
    // Markup is given where an address is expected; the load still finishes, leaving an empty
    // document rather than no document.
    view->Navigate(QStringLiteral("<html><body></body></html>"));
    ASSERT_TRUE(view->WaitForLoad());
    EXPECT_TRUE(view->HasDocument());
    EXPECT_EQ(bodyText(*view), QString());
}

// ---------------------------------------------------------------------------
// Status text and the navigation event

TEST_F(BrowserViewTest, HoveredLinkIsReportedCanonicallyAndClearedOnLeaving) {
    // The margins keep the link and the plain paragraph far enough apart that a pointer on one is
    // clearly off the other.
    write(page(QStringLiteral("<p style='margin:50px'><a id=l href='http://www.strn2'>Страница 2</a></p>"
                              "<p id=far style='margin:50px'>текст</p>")));
    hover(centreOf(*view, QStringLiteral("l")));
    // The link's href has no path; the status text carries the canonical form with the trailing
    // slash.
    ASSERT_TRUE(waitFor([&] { return statusTexts.contains(QStringLiteral("http://www.strn2/")); }));
    hover(centreOf(*view, QStringLiteral("far")));
    // Moving onto the plain paragraph must emit an empty status text as the newest entry.
    ASSERT_TRUE(waitFor([&] { return !statusTexts.isEmpty() && statusTexts.last().isEmpty(); }));
}

// Cases where the host is already followed by a slash or a path come out unchanged; only a bare
// host gains "/". The empty string stays empty.
TEST(BrowserViewCanonical, HostOnlyAddressesEndInSlash) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://www.strn2", "http://www.strn2/"},
        {"http://www.strn10/", "http://www.strn10/"},
        {"http://www.lraz", "http://www.lraz/"},
        {"http://shop.example/item.php?id=7&ref_id=2632", "http://shop.example/item.php?id=7&ref_id=2632"},
        {"", ""},
    };
    // Streaming c.in names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(BrowserView::canonicalAddress(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// The handler connected below runs after the fixture's and reads the newest status text at the
// moment of navigation. QList::value returns an empty string if no status text has arrived yet,
// instead of reading out of range.
TEST_F(BrowserViewTest, ClickOnLinkRaisesBeforeNavigateAfterItsStatusTextAndCancelKeepsThePage) {
    LoopbackServer server;
    server.add("/next", "text/html", "<html><body>next</body></html>");
    write(page(QStringLiteral("<p style='margin:50px'><a id=cmd href='http://www.razd3'>Раздел</a></p>"
                              "<p style='margin:50px'><a id=web href='%1'>дальше</a></p>")
                   .arg(server.url(QStringLiteral("/next")))));
    // Recorded so the test can later check that a cancelled click left the page where it was.
    const QUrl written = view->page()->url();

    QString statusAtNavigation;
    QObject::connect(view, &BrowserView::BeforeNavigate,
                     [&](const QString&, bool*) { statusAtNavigation = statusTexts.value(statusTexts.size() - 1); });
    cancelNavigations = true;
    const QPoint cmd = centreOf(*view, QStringLiteral("cmd"));
    hover(cmd);
    // The click is made only after the hover status has arrived, so the status-before-navigation
    // order is really under test.
    ASSERT_TRUE(waitFor([&] { return statusTexts.contains(QStringLiteral("http://www.razd3/")); }));
    QTest::mouseClick(input(), Qt::LeftButton, {}, cmd);
    ASSERT_TRUE(waitFor([&] { return navigations.size() == 1; }));
    EXPECT_EQ(navigations[0], QStringLiteral("http://www.razd3/"));
    EXPECT_EQ(statusAtNavigation, QStringLiteral("http://www.razd3/"));
    // Gives the engine time to act on the navigation, had the cancel been ignored, before the
    // address and body are checked.
    settle();
    EXPECT_EQ(view->page()->url(), written);
    // Two paragraphs come back from the body text separated by a blank line.
    EXPECT_EQ(bodyText(*view), QStringLiteral("Раздел\n\nдальше"));

    // Not cancelled: the navigation goes ahead.
    cancelNavigations = false;
    const QPoint web = centreOf(*view, QStringLiteral("web"));
    hover(web);
    QTest::mouseClick(input(), Qt::LeftButton, {}, web);
    ASSERT_TRUE(waitFor([&] { return bodyText(*view) == QStringLiteral("next"); }));
    EXPECT_EQ(navigations.size(), 2);
    // The first request the server received must be the link's own path.
    EXPECT_EQ(server.requested().first(), QStringLiteral("/next"));
}

// A nested wait runs inside the BeforeNavigate handler while the engine is still waiting for the
// handler's answer. The write must finish there, not only after the handler returns.
TEST_F(BrowserViewTest, HandlerMayWriteAPageAndWaitWhileTheClickIsPending) {
    // The catalogue's pattern: the handler cancels the click and writes the
    // page the command asks for, all before it returns.
    write(page(QStringLiteral("<p style='margin:50px'><a id=cmd href='http://www.lraz'>Список разделов</a></p>")));
    bool writtenInside = false;
    QObject::connect(view, &BrowserView::BeforeNavigate, [&](const QString&, bool* cancel) {
        *cancel = true;
        view->WriteDocument(page(QStringLiteral("<p>Разделы</p>")));
        writtenInside = view->WaitForWrite(20000);
    });
    const QPoint cmd = centreOf(*view, QStringLiteral("cmd"));
    hover(cmd);
    QTest::mouseClick(input(), Qt::LeftButton, {}, cmd);
    ASSERT_TRUE(waitFor([&] { return !navigations.isEmpty(); }));
    EXPECT_TRUE(writtenInside);
    EXPECT_EQ(bodyText(*view), QStringLiteral("Разделы"));
    settle();
    // Only the click raised the event; the write made inside the handler did not add a second one.
    EXPECT_EQ(navigations.size(), 1);
}

// ---------------------------------------------------------------------------
// Catalogue mode and normal mode

const QString kSelectable = QStringLiteral(
    "<p id=a style='margin:40px;font-size:20px'>Первая строка текста для выделения мышью</p>"
    "<p id=b style='margin:40px;font-size:20px'>Вторая строка текста для выделения мышью</p>"
    "<script>document.title = 'ran';</script>");

// The boolean parameter turns catalogue mode on (true) or off. SetUp sets the mode before writing
// kSelectable so the page is loaded under that mode. The page's script sets the title to "ran",
// which shows whether page scripts ran.
class ModeTest : public BrowserViewTest, public ::testing::WithParamInterface<bool> {
protected:
    bool catalogue() const { return GetParam(); }
    void SetUp() override {
        BrowserViewTest::SetUp();
        view->SetCatalogueMode(catalogue());
        write(page(kSelectable));
        // Gives the view keyboard focus so the key tests send their keys to the page.
        view->setFocus();
    }
};

TEST_P(ModeTest, PageScriptsRunOnlyOutsideTheCatalogue) {
    // The title is "ran" exactly when catalogue mode is off.
    EXPECT_EQ(view->page()->title() == QStringLiteral("ran"), !catalogue());
}

// The drag starts 150 px left of the first line's centre and reaches the second line's centre in 5
// steps. Step k is at start + (b - start) * k / 5, so step 5 lands exactly on b.
TEST_P(ModeTest, MouseSelectsTextOnlyOutsideTheCatalogue) {
    const QPoint a = centreOf(*view, QStringLiteral("a"));
    const QPoint b = centreOf(*view, QStringLiteral("b"));

    // Drag from the first line to the second.
    QTest::mousePress(input(), Qt::LeftButton, {}, a - QPoint(150, 0));
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(input(), a - QPoint(150, 0) + (b - a + QPoint(150, 0)) * step / 5);
        settle(40);  // the engine takes moves that come too close together as one
    }
    QTest::mouseRelease(input(), Qt::LeftButton, {}, b);
    settle(300);
    // A selection must exist outside the catalogue and be absent inside it.
    EXPECT_EQ(selection(*view).isEmpty(), catalogue()) << "drag: " << selection(*view).toStdString();

    // Double and triple clicks as the window system delivers them: a press for
    // every click, the second one followed by a double-click event.
    for (int clicks : {2, 3}) {
        evalJs(*view, QStringLiteral("window.getSelection().removeAllRanges()"));
        QTest::lastMouseTimestamp += 5000;
        for (int i = 0; i < clicks; ++i) {
            sendMouse(QEvent::MouseButtonPress, a, Qt::LeftButton);
            // Only the second press is followed by a double-click event; a third press arrives as
            // a plain press.
            if (i == 1) sendMouse(QEvent::MouseButtonDblClick, a, Qt::LeftButton);
            sendMouse(QEvent::MouseButtonRelease, a, Qt::NoButton);
        }
        settle(300);
        // (This engine selects nothing on a triple click anyway; the double click
        // is the control that selection by clicks is possible.)
        if (catalogue() || clicks == 2) {
            EXPECT_EQ(selection(*view).isEmpty(), catalogue()) << clicks << " clicks: " << selection(*view).toStdString();
        }
    }
}

TEST_P(ModeTest, KeysReachThePageOnlyOutsideTheCatalogueButWindowShortcutsAlwaysWork) {
    // Window-context shortcuts fire only in the active window, which the assertion below makes
    // sure of.
    QAction search(QStringLiteral("Поиск"), &window);
    search.setShortcut(Qt::Key_F3);
    window.addAction(&search);
    int triggered = 0;
    QObject::connect(&search, &QAction::triggered, [&] { ++triggered; });
    ASSERT_EQ(QApplication::activeWindow(), &window);

    QTest::keyClick(input(), Qt::Key_A, Qt::ControlModifier);
    // The short timeout in catalogue mode bounds a wait that is expected to fail. Comparing the
    // result with !catalogue() asserts success and failure alike.
    ASSERT_EQ(waitFor([&] { return !selection(*view).isEmpty(); }, catalogue() ? 700 : 15000), !catalogue());

    QTest::keyClick(input(), Qt::Key_F3);
    // F3 must trigger the window's action exactly once in both modes, even when the page receives
    // keys.
    EXPECT_EQ(triggered, 1);
}

TEST_P(ModeTest, ReloadAndHistoryCommandsDoNothingInTheCatalogue) {
    // A second write gives a history entry to go back to. Counting starts after it, so only loads
    // caused by the keys and the back button are counted.
    write(page(QStringLiteral("<p>вторая</p>")));
    int loads = 0;
    QObject::connect(view->page(), &QWebEnginePage::loadStarted, [&] { ++loads; });
    // The reload and history keys are pressed only in catalogue mode. In normal mode they could
    // start loads that would be mistaken for the back button's load checked below.
    if (catalogue()) {
        for (const auto& key : {std::pair{Qt::Key_F5, Qt::NoModifier}, {Qt::Key_R, Qt::ControlModifier},
                                {Qt::Key_Left, Qt::AltModifier}, {Qt::Key_Backspace, Qt::NoModifier}})
            QTest::keyClick(input(), key.first, key.second);
    }
    // The mouse's back button goes back in a shop page, never in the catalogue.
    QTest::mouseClick(input(), Qt::BackButton, {}, QPoint(10, 10));
    // In catalogue mode nothing may start a load and the second page stays. Outside it, the back
    // button alone must start one.
    if (catalogue()) {
        settle();
        EXPECT_EQ(loads, 0);
        EXPECT_EQ(bodyText(*view), QStringLiteral("вторая"));
    } else {
        EXPECT_TRUE(waitFor([&] { return loads > 0; }));
    }
}

TEST_P(ModeTest, ContextMenuOnlyOutsideTheCatalogue) {
    const QPoint a = centreOf(*view, QStringLiteral("a"));
    QTest::mouseClick(input(), Qt::RightButton, {}, a);
    // A context menu shows as an active popup widget. The short timeout bounds the wait expected
    // to fail in catalogue mode.
    const bool shown = waitFor([] { return QApplication::activePopupWidget() != nullptr; }, catalogue() ? 700 : 15000);
    EXPECT_EQ(shown, !catalogue());
    // Closing any menu keeps it from lingering into the next test.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

TEST_P(ModeTest, LinkClicksStillRaiseTheNavigationEvent) {
    cancelNavigations = true;
    // cancelNavigations is set before the write so the click below cannot leave the page.
    write(page(QStringLiteral("<p style='margin:50px'><a id=l href='http://www.foun'>Найденное</a></p>")));
    const QPoint l = centreOf(*view, QStringLiteral("l"));
    hover(l);
    ASSERT_TRUE(waitFor([&] { return statusTexts.contains(QStringLiteral("http://www.foun/")); }));
    QTest::mouseClick(input(), Qt::LeftButton, {}, l);
    // Exactly one navigation, with the canonical address, is reported in both modes.
    ASSERT_TRUE(waitFor([&] { return navigations == QStringList{QStringLiteral("http://www.foun/")}; }));
}

// A page made of hostile price-list texts: everything in it that would reach
// a server by itself, with no click.
class HostilePageTest : public BrowserViewTest, public ::testing::WithParamInterface<bool> {
protected:
    bool catalogue() const { return GetParam(); }
    // Every path the hostile page points to is registered with the test's own server. Any fetch of
    // them then shows up in server.requested(), whether or not it was allowed.
    void SetUp() override {
        BrowserViewTest::SetUp();
        view->SetCatalogueMode(catalogue());
        for (const char* path : {"/img.png", "/iframe", "/css", "/bg.png", "/font.woff", "/media", "/prefetch",
                                 "/icon.ico", "/object", "/refresh", "/ping"})
            server.add(path, "text/html", "<html><body>outside</body></html>");
    }
    LoopbackServer server;
};

TEST_P(HostilePageTest, CatalogueViewLoadsNothingButThePageItself) {
    // Builds the full server address for a path.
    const auto u = [this](const char* path) { return server.url(QString::fromLatin1(path)); };
    // The first arg() call has nine values and fills %1 to %9. %10 is then the lowest remaining
    // placeholder, so the second arg() fills it with the refresh address.
    write(page(QStringLiteral("<link rel=stylesheet href='%1'><link rel=prefetch href='%2'>"
                              "<link rel=icon href='%3'>"
                              "<style>@font-face{font-family:x;src:url(%4)} body{font-family:x}</style>"
                              "<img src='%5'><iframe src='%6'></iframe><div style=\"background:url(%7)\">фон</div>"
                              "<video src='%8' autoplay></video><object data='%9'></object>"
                              "<meta http-equiv=refresh content='0;url=%10'>")
                   .arg(u("/css"), u("/prefetch"), u("/icon.ico"), u("/font.woff"), u("/img.png"), u("/iframe"),
                        u("/bg.png"), u("/media"), u("/object"))
                   .arg(u("/refresh"))));
    const QUrl written = view->page()->url();
    // In catalogue mode, 2.5 s pass and then nothing may have been requested or navigated, and the
    // page keeps its address. Only the background div's text is visible.
    if (catalogue()) {
        settle(2500);
        EXPECT_TRUE(server.requested().isEmpty()) << server.requested().join(' ').toStdString();
        EXPECT_TRUE(navigations.isEmpty()) << navigations.join(' ').toStdString();
        EXPECT_EQ(view->page()->url(), written);
        EXPECT_EQ(bodyText(*view), QStringLiteral("фон"));
    } else {
        // The same page in a normal view does reach the server: the fixture is live.
        ASSERT_TRUE(waitFor([&] { return server.requested().contains(QStringLiteral("/refresh")); }));
        EXPECT_TRUE(server.requested().contains(QStringLiteral("/img.png")));
    }
}

TEST_P(HostilePageTest, OnlyALinkTheUserClicksIsReportedAndTheCatalogueNeverLeavesItsPage) {
    // The form's action and the links all point at paths registered with the server, so any
    // follow-through would show up as a request. Both links go to /iframe; the first also carries
    // a ping address.
    write(page(QStringLiteral("<form action='%1' method=get><input type=hidden name=a value=1>"
                              "<input id=send type=submit value='Отправить' style='width:200px;height:40px'></form>"
                              "<p style='margin:40px'><a id=out href='%2' ping='%3'>ссылка</a></p>"
                              "<p style='margin:40px'><a id=blank target=_blank href='%2'>окно</a></p>")
                   .arg(server.url(QStringLiteral("/refresh")), server.url(QStringLiteral("/iframe")),
                        server.url(QStringLiteral("/ping")))));
    const QUrl written = view->page()->url();

    // A form submitted by a click is the page's own navigation, not a link.
    QTest::mouseClick(input(), Qt::LeftButton, {}, centreOf(*view, QStringLiteral("send")));
    if (catalogue()) {
        settle(1500);
        EXPECT_TRUE(navigations.isEmpty()) << navigations.join(' ').toStdString();
        EXPECT_TRUE(server.requested().isEmpty()) << server.requested().join(' ').toStdString();
        EXPECT_EQ(view->page()->url(), written);
    } else {
        // In a normal view the form's GET submission reaches the server with its hidden field in
        // the query. The page has now left, so the link part is skipped.
        ASSERT_TRUE(waitFor([&] { return server.requested().contains(QStringLiteral("/refresh?a=1")); }));
        return;
    }

    // A link click is reported; left alone by the handler, it is still not followed.
    for (const char* id : {"out", "blank"}) {
        hover(QPoint(5, 5));
        settle(300);
        navigations.clear();
        statusTexts.clear();
        const QPoint at = centreOf(*view, QString::fromLatin1(id));
        hover(at);
        ASSERT_TRUE(waitFor([&] { return statusTexts.contains(server.url(QStringLiteral("/iframe"))); })) << id;
        QTest::mouseClick(input(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(waitFor([&] { return navigations.size() == 1; })) << id;
        EXPECT_EQ(navigations[0], server.url(QStringLiteral("/iframe")));
        settle(1000);
        EXPECT_TRUE(server.requested().isEmpty()) << id << ": " << server.requested().join(' ').toStdString();
        EXPECT_EQ(view->page()->url(), written) << id;
    }
}

// The name generator gives each instance a Catalogue or Normal suffix instead of a number.
INSTANTIATE_TEST_SUITE_P(Modes, HostilePageTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Catalogue" : "Normal"; });

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Catalogue" : "Normal"; });

// ---------------------------------------------------------------------------
// Silent mode, several views

class SilentTest : public BrowserViewTest, public ::testing::WithParamInterface<bool> {
protected:
    // The parameter turns silent mode on (true) or off. A timer checks every 100 ms for a modal
    // widget and closes and counts it, so a dialog that does show cannot block the test.
    void SetUp() override {
        BrowserViewTest::SetUp();
        view->SetSilent(GetParam());
        // Closes whatever dialog comes up, so that a failing test does not hang.
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++dialogs;
                modal->close();
            }
        });
        closer.start(100);
    }
    QTimer closer;
    int dialogs = 0;
};

TEST_P(SilentTest, ScriptDialogsAreAnsweredNoWithoutShowing) {
    // alert, confirm and prompt run in order; the title set afterwards records what confirm and
    // prompt returned.
    write(page(QStringLiteral("<script>alert('a'); document.title = String(confirm('b')) + ' ' + "
                              "String(prompt('c', 'd'));</script>")));
    // Waits until the script has replaced the title. Outside silent mode that happens only after
    // the closer has dismissed each dialog.
    ASSERT_TRUE(waitFor([&] { return !view->page()->title().startsWith(QLatin1String("katalog")); }));
    EXPECT_EQ(dialogs == 0, GetParam());
    if (GetParam()) {
        // Silent mode answers confirm with false and prompt with null, giving the title "false
        // null".
        EXPECT_EQ(view->page()->title(), QStringLiteral("false null"));
    }
}

// Clicking a colour input opens an engine dialog in a normal view. In silent mode it must not
// appear within 1.5 s.
TEST_P(SilentTest, TheEnginesOtherDialogsDoNotStay) {
    write(page(QStringLiteral("<input id=c type=color style='width:200px;height:60px'>")));
    QTest::mouseClick(input(), Qt::LeftButton, {}, centreOf(*view, QStringLiteral("c")));
    const bool shown = waitFor([&] { return dialogs > 0; }, GetParam() ? 1500 : 15000);
    EXPECT_EQ(shown, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, SilentTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Silent" : "Normal"; });

TEST_F(BrowserViewTest, ViewsAreCreatedAndDestroyedAtRunTime) {
    // The extra views are hidden children of the same window, each started on its own write.
    std::vector<BrowserView*> more;
    for (int i = 0; i < 3; ++i) {
        auto* v = new BrowserView(&window);
        v->setGeometry(view->geometry());
        v->hide();
        v->WriteDocument(page(QStringLiteral("<p>вкладка %1</p>").arg(i)));
        more.push_back(v);
    }
    // Deleting a view mid-load must not disturb the other views' writes.
    delete more[1];  // destroyed while its write may still be loading
    for (int i : {0, 2}) {
        ASSERT_TRUE(more[i]->WaitForWrite(20000));
        EXPECT_EQ(bodyText(*more[i]), QStringLiteral("вкладка %1").arg(i));
    }
    // A view shown after being hidden must accept an explicit position and size.
    more[2]->show();
    more[2]->move(10, 20);
    more[2]->resize(300, 200);
    EXPECT_TRUE(more[2]->isVisible());
    EXPECT_EQ(more[2]->geometry(), QRect(10, 20, 300, 200));
    delete more[0];
    delete more[2];
    // After all the extra views are gone, the fixture's view must still write and show pages.
    write(page(QStringLiteral("<p>первая</p>")));
    EXPECT_EQ(bodyText(*view), QStringLiteral("первая"));
}

// ---------------------------------------------------------------------------
// Load reports of advertisement strips

const QByteArray kPixel = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");

// True if any text contains part as a substring; an empty list gives false.
bool anyContains(const QStringList& texts, const QString& part) {
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); });
}

TEST_F(BrowserViewTest, StripReportsItsPageAndTheResourcesItReceived) {
    // The ad script comes from a second server, so its report is a different address from the
    // strip page's. The third resource's address uses a port nothing serves, so that fetch fails.
    LoopbackServer server, adHost;
    const quint16 closed = LoopbackServer::closedPort();
    adHost.add("/pagead/show_ads.js", "text/javascript", "var shown = 1;");
    server.add("/google/ad.png", "image/png", kPixel);
    server.add("/strip", "text/html",
               QStringLiteral("<html><body><img src='/google/ad.png'><script src='%1'></script>"
                              "<img src='http://127.0.0.1:%2/failed/google.png'></body></html>")
                   .arg(adHost.url(QStringLiteral("/pagead/show_ads.js")))
                   .arg(closed)
                   .toLatin1());
    // Both settings are made before Navigate so the whole load is reported and no dialog can show.
    view->SetReportLoads(true);
    view->SetSilent(true);
    view->Navigate(server.url(QStringLiteral("/strip")));
    // The script's report is awaited first; the strip page and its image are checked after it.
    ASSERT_TRUE(waitFor([&] { return statusTexts.contains(adHost.url(QStringLiteral("/pagead/show_ads.js"))); }));
    EXPECT_TRUE(statusTexts.contains(server.url(QStringLiteral("/strip"))));
    EXPECT_TRUE(statusTexts.contains(server.url(QStringLiteral("/google/ad.png"))));
    settle();
    // settle() lets the failed fetch finish before the test checks that it left no report.
    EXPECT_FALSE(anyContains(statusTexts, QStringLiteral("/failed/"))) << "a fetch that failed is not reported";
}

TEST_F(BrowserViewTest, StripThatCannotLoadReportsNothing) {
    view->SetReportLoads(true);
    view->SetSilent(true);
    // Nothing answers on this port, so the load fails and nothing can be reported as received.
    view->Navigate(QStringLiteral("http://127.0.0.1:%1/google/ads").arg(LoopbackServer::closedPort()));
    ASSERT_TRUE(view->WaitForLoad());
    settle();
    // The only matching text would come from the failed address, so none may appear.
    EXPECT_FALSE(anyContains(statusTexts, QStringLiteral("google")));
}

TEST_F(BrowserViewTest, ViewsWithoutLoadReportsReportOnlyLinks) {
    LoopbackServer server;
    server.add("/google/page", "text/html", "<html><body>x</body></html>");
    // Load reports stay off here, so a page load alone must not produce a status text with its
    // address.
    view->Navigate(server.url(QStringLiteral("/google/page")));
    ASSERT_TRUE(view->WaitForLoad());
    settle();
    EXPECT_FALSE(anyContains(statusTexts, QStringLiteral("google")));
}

}  // namespace
