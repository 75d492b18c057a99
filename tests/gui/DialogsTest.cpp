// The viewer's dialogs, opened from the running main window (offscreen, real
// browser engine) and answered as a user would: the catalogue download and
// import, the search, the partner ID, the About window and the style chooser.

#include "textfile/Cp1251.h"
#include "tests/support/GuiTestUtil.h"
#include "tests/support/ModalDialogs.h"
#include "viewer/shell/Main.h"
#include "common/Product.h"
#include "tests/support/QtPrinters.h"
#include "seams/Seams.h"
#include "tests/support/TestAppFolder.h"
#include "tests/support/ViewerDialogs.h"
#include "tests/support/ViewerWindow.h"
#include "textfile/TextFile.h"
#include "tests/support/WindowControls.h"
#include "viewer/shell/frmForma.h"
#include "viewer/dialogs/frmFound.h"
#include "viewer/dialogs/frmLogin.h"
#include "viewer/dialogs/frmOprog.h"
#include "viewer/style/frmStyle.h"
#include "viewer/dialogs/frmZagruzka.h"
#include "viewer/catalog/CatalogueCommit.h"
#include "viewer/pages/PageSkeleton.h"
#include "viewer/tabs/usrPanel.h"

#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHelpEvent>
#include <QMessageBox>
#include <QToolTip>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>

using namespace guitest;

namespace {

// Types text as key presses; unlike QTest::keyClicks also Cyrillic.
void typeText(QWidget* w, const QString& text) {
    // Each character goes out as a key click: its upper-cased code point serves as the key code,
    // and the character itself is the event text. The line edit inserts the text, so Cyrillic
    // arrives as typed, e.g. "аудио 1" lands in the search field unchanged.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(ch.toUpper().unicode()), QString(ch), Qt::NoModifier);
}

void clickRow(QListWidget* list, int row) {
    // Clicks the centre of the row's rectangle on the viewport, not the list itself, so the list's
    // own mouse selection handling runs as for a user. Clicking a marked row unmarks it in these
    // dialogs.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

QList<bool> marks(QListWidget* list) {
    // The selection state of every row, in row order, lets a test compare all marks at once, e.g.
    // {true, true, false} after row 2 is unmarked.
    QList<bool> result;
    for (int i = 0; i < list->count(); ++i) result << list->item(i)->isSelected();
    return result;
}

QStringList rows(QListWidget* list) {
    // The visible text of every row in order, compared whole against the expected list.
    QStringList result;
    for (int i = 0; i < list->count(); ++i) result << list->item(i)->text();
    return result;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened yields the marker text rather than empty bytes, so a missing
    // file never passes for expected content such as "\r\n".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Each test gets a fresh temporary program folder and a viewer built by start(). Dialogs opened by
// shortcut keys are answered by callbacks armed with whenModal before the key is pressed, because
// the key press does not return until the modal dialog closes.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording is switched on and emptied per test, so counts such as shownMessages().size()
        // == 1 or shownFileDialogs().size() == 2 start from zero here.
        seams::setRecording(true);
        seams::clear();
        ASSERT_TRUE(folder.isValid());
        // The catalogue folder exists before the viewer starts; the options file checked after
        // close is written under it.
        QDir().mkpath(app + QStringLiteral("Каталог"));
    }

    void TearDown() override {
        // The window is closed before it is destroyed so its close handling runs; the style test
        // relies on this to find Options.ini written.
        if (form) form->close();
        form.reset();
        // Recording is switched off so nothing recorded leaks into code outside this fixture.
        seams::setRecording(false);
    }

    void start() {
        // The viewer is built on the fixture's state and folder; tests read results back through
        // state, e.g. KolNajdeno or RefID.
        form = Main(state, app);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Shortcut keys reach the main window only while it is active, so activation is requested
        // at once.
        form->activateWindow();
        timer()->stop();  // as after the strip's advertisement has loaded
    }

    // Imports a price list through F6 and the download dialog.
    void importThroughF6(const QString& chosen) {
        // The file dialog seam answers with this name instead of showing a dialog. The download
        // dialog's "Открыть" is clicked as soon as F6 brings it up, and press() returns only after
        // the import has run.
        seams::setNextFileName(chosen);
        whenModal<frmZagruzka>(QStringLiteral("frmZagruzka"), [](frmZagruzka* d) { const ZagruzkaControls c(d); c.kOpen->click(); });
        press(Qt::Key_F6);
    }

    // A shortcut key of the main window, which takes it only while active.
    void press(Qt::Key key) {
        form->activateWindow();
        // Waits at most 2000 ms for activation; the result is not checked, so the key is sent even
        // if activation never came.
        waitFor([&] { return QApplication::activeWindow() == form.get(); }, 2000);
        // The key goes to the input widget of the catalogue page, where the window's shortcuts are
        // taken.
        QTest::keyClick(input(view()), key);
    }

    // The page of tab 0, the catalogue, which every test here reads.
    BrowserView& view() { return *pageView(0); }
    QString text() { return bodyText(view()); }
    // The engine renders asynchronously, so the body text is polled for up to 5000 ms rather than
    // read once.
    bool pageShows(const QString& part) {
        return waitFor([&] { return text().contains(part); }, 5000);
    }

    testapp::Folder folder;
    // These references bind to members of folder, so they must stay declared after folder to refer
    // to a constructed object.
    QTemporaryDir& dir = folder.dir;
    const QString& app = folder.app;
    ViewerState state;
    std::unique_ptr<frmForma> form;

    TabSet& tabs() const { return guitest::tabs(form.get()); }
    usrPanel* header(int i) const { return guitest::header(form.get(), i); }
    BrowserView* pageView(int i) const { return guitest::pageView(form.get(), i); }
    BrowserView* strip(int i) const { return guitest::strip(form.get(), i); }
    // The window's timer, looked up by its objectName.
    QTimer* timer() const { return control<QTimer>(form.get(), QStringLiteral("Timer1")); }
};

// A fixed-size modal dialog has equal size, minimum and maximum, so it cannot be resized. Each
// listed control must exist by objectName and sit at its exact rectangle. The ASSERT on a missing
// control leaves only this helper, not the test.
void expectGeometry(QWidget* dialog, QSize client, const QList<std::pair<const char*, QRect>>& controls) {
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->size(), client);
    EXPECT_EQ(dialog->minimumSize(), client);
    EXPECT_EQ(dialog->maximumSize(), client);
    for (const auto& [name, rect] : controls) {
        auto* w = dialog->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->geometry(), rect) << name;
    }
}

// The objectNames that more than one control of the dialog carries.
QStringList sharedNames(const QWidget* dialog) {
    // seen holds every name met; shared gets a name the second time it is met and never again, so
    // three controls named the same yield one entry.
    QStringList seen;
    QStringList shared;
    for (const QWidget* w : dialog->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Unnamed widgets and Qt's own internal children, whose names start with "qt_", are not
        // the dialog's controls and are skipped.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) continue;
        if (seen.contains(name) && !shared.contains(name)) shared << name;
        seen << name;
    }
    return shared;
}

}  // namespace

// The import's progress page must be painted while the import runs. A trace hook holds the import
// at its first staged file, and a timer on the window's thread compares screenshots with a
// reference image until the progress page appears.
TEST_F(DialogsTest, ImportShowsItsProgressPageOnScreenWhileItRuns) {
    const QString price = dir.path() + QStringLiteral("/yml.xml");
    // 40 and 30 goods make the total of 70 the final page shows.
    textfile::writeFile(price, testapp::PriceList({{QStringLiteral("2"), QStringLiteral("Фильмы"), 40},
                                                   {QStringLiteral("1"), QStringLiteral("Музыка"), 30}},
                                                  {true, {}}));
    start();
    ASSERT_TRUE(pageShows(QStringLiteral("Загрузить каталог")));
    // What reaches the screen: the view's pixels.
    auto shot = [&] { return view().grab().toImage(); };
    // Counts pixels whose gray value is below 128, i.e. dark text on the light page.
    auto darkPixels = [](const QImage& image) {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // The progress page as it looks on screen, written by hand and waited for.
    form->WriteBrowser(pages::MessagePage(state, pages::LiteralObrabotka));
    settle(300);
    const QImage progress = shot();
    ASSERT_GT(darkPixels(progress), 100);  // its text, not a blank white page
    // The section page must look different from the reference, or a screenshot of the wrong page
    // could set seen below.
    form->ShowRazdel();
    settle(300);
    ASSERT_NE(shot(), progress);

    // The import is held at its first staged file until the window has shown
    // the progress page. An import on the window's thread would hold the
    // window as well: nothing would be painted until the hold gave up.
    std::atomic<bool> holding{false}, seen{false}, onWindowThread{false};
    // The hook runs on whatever thread does the import. It spins for at most 20000 ms, or until
    // the probe has seen the progress page, and the hold then ends.
    catalogue::SetTraceForTests([&](const QString& step) {
        // exchange returns the previous value, so only the first "staged" step holds; later steps
        // and other steps pass straight through.
        if (!step.startsWith(QLatin1String("staged")) || holding.exchange(true)) return;
        // Records whether the import runs on the application's main thread, which would freeze
        // painting during the hold.
        onWindowThread = QThread::currentThread() == QApplication::instance()->thread();
        QElapsedTimer held;
        held.start();
        while (!seen && held.elapsed() < 20000) QThread::msleep(10);
    });
    int shotsWhileHeld = 0;
    bool inputHeld = true;
    QTimer probe;
    // Every 20 ms on the window's thread: counts ticks during the hold, checks the window reports
    // work running with Writing at 1, and ends the hold once the screen matches the reference.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!holding || seen) return;
        ++shotsWhileHeld;
        // The window repaints, and the user's input waits for the import.
        inputHeld = inputHeld && form->WorkRunning() && state.Writing == 1;
        if (shot() == progress) seen = true;
    });
    probe.start(20);
    // Blocks in the dialog and the import while the probe's timer keeps firing in the event loop.
    importThroughF6(price);
    probe.stop();
    // The hook is removed so any later import in this process is not held.
    catalogue::SetTraceForTests({});
    EXPECT_FALSE(onWindowThread);
    EXPECT_GT(shotsWhileHeld, 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(inputHeld);
    // After the import, work has stopped and Writing is back to 0, so input is taken again.
    EXPECT_FALSE(form->WorkRunning());
    EXPECT_EQ(state.Writing, 0);
    EXPECT_TRUE(seams::shownMessages().isEmpty());
    EXPECT_TRUE(pageShows(QStringLiteral("Общее количество дисков: 70")));
}

// Covers the download dialog's layout and texts, the address button, opening a list named without
// an extension, cancelling the file dialog, and a name whose extension is kept.
TEST_F(DialogsTest, DownloadDialogImportsThePriceListWithTheExtensionRule) {
    // Two goods and one good give the three the section page reports.
    textfile::writeFile(dir.path() + QStringLiteral("/yml.xml"),
                        testapp::PriceList({{QStringLiteral("2"), QStringLiteral("Фильмы"), 2},
                                   {QStringLiteral("1"), QStringLiteral("Музыка"), 1}},
                                           {/*upperCaseNames=*/true, {}}));
    start();
    ASSERT_TRUE(pageShows(QStringLiteral("Загрузить каталог")));

    // Step 1 hands the address to the user's browser; an empty address does nothing.
    whenModal<frmZagruzka>(QStringLiteral("frmZagruzka"), [](frmZagruzka* d) {
        const ZagruzkaControls c(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Обновить каталог"));
        expectGeometry(d, QSize(431, 252),
                       {{"Label2", QRect(8, 0, 54, 24)}, {"Label1", QRect(8, 24, 385, 76)},
                        {"txtUrl", QRect(8, 104, 289, 28)}, {"kLoad", QRect(304, 104, 121, 37)},
                        {"Label4", QRect(8, 136, 54, 24)}, {"Label3", QRect(8, 160, 377, 44)},
                        {"kOpen", QRect(8, 208, 121, 37)}});
        EXPECT_EQ(sharedNames(d), QStringList());
        EXPECT_EQ(c.Label1->text(), QStringLiteral("Скачайте файл по адресу указанному ниже. Если этого сделать не "
                                                    "удалось, то обратитесь к администратору сайта ") +
                                         product::ShopHost + QStringLiteral("."));
        // Nothing is cut off, and the address is not broken.
        for (auto* label : {c.Label1, c.Label3}) {
            // Every line the label wraps into must fit its height: line count times line height
            // must not exceed the label's height.
            auto* wrapped = qobject_cast<dialogs::WrapLabel*>(label);
            ASSERT_NE(wrapped, nullptr);
            EXPECT_LE(wrapped->Lines().size() * wrapped->LineHeight(), wrapped->height());
        }
        // The last wrapped line ends with the host and its full stop, so the host is not split
        // across lines.
        EXPECT_TRUE(qobject_cast<dialogs::WrapLabel*>(c.Label1)->Lines().last().endsWith(product::ShopHost + "."));
        EXPECT_EQ(c.Label3->text(), QStringLiteral("Нажмите кнопку \"Открыть\" и выберите скаченный файл."));
        EXPECT_EQ(c.txtUrl->text(), QStringLiteral("http://shop.orvex.example/yml.xml"));
        // The address comes fully selected and focused, so typing replaces it.
        EXPECT_EQ(c.txtUrl->selectedText(), c.txtUrl->text());
        EXPECT_EQ(d->focusWidget(), c.txtUrl);
        c.kLoad->click();
        EXPECT_EQ(seams::openedUrls(), QStringList{product::PriceListUrl});
        // With an empty field a second click opens nothing, and the recorded count stays at 1.
        c.txtUrl->clear();
        c.kLoad->click();
        EXPECT_EQ(seams::openedUrls().size(), 1);
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    press(Qt::Key_F6);

    // Step 2: "yml" typed without its extension opens yml.xml.
    importThroughF6(dir.path() + QStringLiteral("/yml"));
    // The file dialog is shown once, starting in the program folder with these two filters.
    ASSERT_EQ(seams::shownFileDialogs().size(), 1);
    EXPECT_EQ(seams::shownFileDialogs()[0].folder, app);
    EXPECT_EQ(seams::shownFileDialogs()[0].filters,
              (QStringList{QStringLiteral("База данных (*.xml)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_TRUE(seams::shownMessages().isEmpty());
    EXPECT_EQ(state.ShownPage, PageRazdel);
    EXPECT_TRUE(pageShows(QStringLiteral("2) Фильмы (2)")));
    EXPECT_TRUE(text().contains(QStringLiteral("1) Музыка (1)")));
    EXPECT_TRUE(text().contains(QStringLiteral("Общее количество дисков: 3")));
    // KolDiskov holds the total of 2 + 1 goods.
    EXPECT_EQ(state.KolDiskov, 3);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Cancelling the file dialog, here from the page's "Обновить каталог",
    // closes the download dialog and changes nothing.
    const QString before = text();
    // An empty answer makes the seam behave as a cancelled file dialog.
    seams::setNextFileName(std::nullopt);
    whenModal<frmZagruzka>(QStringLiteral("frmZagruzka"), [](frmZagruzka* d) { const ZagruzkaControls c(d); c.kOpen->click(); });
    // The link is followed asynchronously by the page, so the file dialog and the closing of the
    // download dialog are waited for.
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.load")));
    ASSERT_TRUE(waitFor([] { return seams::shownFileDialogs().size() == 2; }, 5000));
    EXPECT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
    // The page text and count from before the cancel stay.
    EXPECT_EQ(text(), before);
    EXPECT_EQ(state.KolDiskov, 3);

    // A name with a dot in its last part is used as it is: the import reports it missing.
    importThroughF6(dir.path() + QStringLiteral("/yml.old"));
    // Exactly one message, the missing file, since seams were cleared only at SetUp and no message
    // came before.
    ASSERT_EQ(seams::shownMessages().size(), 1);
    EXPECT_EQ(seams::shownMessages()[0].text,
              QStringLiteral("Файл \"") + dir.path() + QStringLiteral("/yml.old\" не найден."));
}

// Search becomes available when the first import brings goods, and a second import resets the
// dialog's section marks.
TEST_F(DialogsTest, SearchWorksAfterACatalogueUpdateWithoutRestart) {
    const QString list = dir.path() + QStringLiteral("/yml.xml");
    textfile::writeFile(list, testapp::PriceList({{QStringLiteral("2"), QStringLiteral("Видео"), 3},
                                                  {QStringLiteral("1"), QStringLiteral("Аудио"), 2}}));
    start();
    // With no goods yet the search menu entry is disabled.
    ASSERT_FALSE(action(form.get(), QStringLiteral("MenuFound"))->isEnabled());
    importThroughF6(list);
    ASSERT_TRUE(pageShows(QStringLiteral("Общее количество дисков: 5")));
    // The first goods make the search available at once.
    EXPECT_TRUE(action(form.get(), QStringLiteral("MenuFound"))->isEnabled());

    // The user unmarks every section and searches in vain.
    whenModal<frmFound>(QStringLiteral("frmFound"), [](frmFound* d) {
        const FoundControls c(d);
        // Row 0 is "Все разделы"; clicking it while marked unmarks every section, as the search
        // test below shows, so the search finds nothing.
        clickRow(c.List1, 0);
        c.Text1->setText(QStringLiteral("Видео"));
        c.kFound->click();
    });
    press(Qt::Key_F3);
    // That failed search is the one message.
    ASSERT_EQ(seams::shownMessages().size(), 1);

    // After an update the dialog opens as the first time: every section marked.
    importThroughF6(list);
    ASSERT_TRUE(pageShows(QStringLiteral("Общее количество дисков: 5")));
    whenModal<frmFound>(QStringLiteral("frmFound"), [](frmFound* d) {
        const FoundControls c(d);
        // Every row is marked again; the unmarking before the update is gone.
        EXPECT_EQ(marks(c.List1), (QList<bool>{true, true, true}));
        c.kFound->click();
    });
    press(Qt::Key_F3);
    // Still one message: this search succeeded and added none.
    EXPECT_EQ(seams::shownMessages().size(), 1);
    // KolNajdeno is one less than the number found: 2 here for the 3 Видео goods, 20 for 21 below
    // and -1 for none.
    EXPECT_EQ(state.KolNajdeno, 2);
    EXPECT_TRUE(pageShows(QStringLiteral("Список найденного (3)")));
}

// Each pair is a typed name and the path the import opens. A dot in a folder name ("/tmp.d/") does
// not stop the extension, and backslash paths follow the same rule.
TEST(DownloadDialog, ExtensionRule) {
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("/tmp/yml.xml"), QStringLiteral("/tmp/yml.xml")},
        {QStringLiteral("/tmp/yml"), QStringLiteral("/tmp/yml.xml")},
        {QStringLiteral("/tmp/yml.old"), QStringLiteral("/tmp/yml.old")},
        {QStringLiteral("/tmp.d/yml"), QStringLiteral("/tmp.d/yml.xml")},
        {QStringLiteral("C:\\Прайс\\yml"), QStringLiteral("C:\\Прайс\\yml.xml")},
        {QStringLiteral("a.b"), QStringLiteral("a.b.xml")},  // three characters or fewer
        {QStringLiteral("ab.d"), QStringLiteral("ab.d.xml")},  // the third character is not looked at
        {QStringLiteral("abc."), QStringLiteral("abc.")},      // the fourth is
    };
    // The failing input is printed with the mismatch.
    for (const auto& [path, expected] : cases) EXPECT_EQ(frmZagruzka::WithExtension(path), expected) << path.toStdString();
}

// Covers the search dialog's layout, the section marks, the scope list, a successful search, a
// failing one, cancelling, and paging through the results.
TEST_F(DialogsTest, SearchDialogFindsPagesAndFails) {
    textfile::writeFile(dir.path() + QStringLiteral("/yml.xml"),
                        testapp::PriceList({{QStringLiteral("2"), QStringLiteral("Видео"), 3},
                                   {QStringLiteral("1"), QStringLiteral("Аудио"), 120}},
                                           {/*upperCaseNames=*/true, {}}));
    start();
    EXPECT_FALSE(action(form.get(), QStringLiteral("MenuFound"))->isEnabled());  // decided once, at start-up
    importThroughF6(dir.path() + QStringLiteral("/yml.xml"));
    // Restarts with fresh state so the search entry is decided again at start-up, now with goods
    // present.
    form->close();
    form.reset();
    state = ViewerState();
    start();
    ASSERT_TRUE(action(form.get(), QStringLiteral("MenuFound"))->isEnabled());

    // First opening: every section marked; "Найти" needs a text.
    whenModal<frmFound>(QStringLiteral("frmFound"), [this](frmFound* d) {
        const FoundControls c(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Поиск"));
        expectGeometry(d, QSize(553, 429),
                       {{"Label2", QRect(8, 8, 102, 20)}, {"Text1", QRect(112, 4, 433, 28)},
                        {"Label3", QRect(8, 44, 101, 20)}, {"selTypFound", QRect(112, 40, 241, 28)},
                        {"kFound", QRect(360, 40, 89, 29)}, {"kNO", QRect(456, 40, 89, 29)},
                        {"List1", QRect(8, 80, 537, 346)}});
        EXPECT_EQ(named<QLabel>(d, "Label2")->text(), QStringLiteral("Что искать:"));
        EXPECT_EQ(named<QLabel>(d, "Label3")->text(), QStringLiteral("Где искать:"));
        EXPECT_EQ(sharedNames(d), QStringList());
        EXPECT_EQ(rows(c.List1), (QStringList{QStringLiteral("Все разделы"), QStringLiteral("Аудио"),
                                                 QStringLiteral("Видео")}));
        EXPECT_EQ(marks(c.List1), (QList<bool>{true, true, true}));
        // A section searched has Iskat -1, and an unsearched one 0.
        EXPECT_EQ(state.Razdely[0].Iskat, -1);
        EXPECT_EQ(c.selTypFound->count(), 3);
        EXPECT_EQ(c.selTypFound->itemText(2), QStringLiteral("Только в описании"));
        EXPECT_FALSE(c.kFound->isEnabled());
        // With "Найти" disabled, Enter in the text field leaves the dialog open.
        QTest::keyClick(c.Text1, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        // Unmarking one section leaves the others; the choice counts at once.
        clickRow(c.List1, 2);
        EXPECT_EQ(marks(c.List1), (QList<bool>{true, true, false}));
        // Unmarking row 2 sets Razdely[1].Iskat to 0 at once, before any search.
        EXPECT_EQ(state.Razdely[1].Iskat, 0);
        // Scope "Только в названии"; an upper-case name matches a lower-case text.
        QTest::keyClick(c.selTypFound, Qt::Key_Down);
        EXPECT_EQ(state.GdeIskat, 1);
        typeText(c.Text1, QStringLiteral("аудио 1"));
        EXPECT_TRUE(c.kFound->isEnabled());
        // Enter with a text and an enabled "Найти" searches and closes the dialog.
        QTest::keyClick(c.Text1, Qt::Key_Return);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(state.TekstPoiska, QStringLiteral("аудио 1"));
    // "аудио 1" matches the 21 names АУДИО 100 to АУДИО 120, so KolNajdeno is 20 and the page
    // title says 21.
    EXPECT_EQ(state.KolNajdeno, 20);  // АУДИО 100 to АУДИО 120
    EXPECT_EQ(state.ShownPage, PageFound);
    EXPECT_TRUE(pageShows(QStringLiteral("Список найденного (21)")));
    EXPECT_TRUE(action(form.get(), QStringLiteral("MenuFoundShow"))->isEnabled());
    // Results replace the catalogue page in tab 0; no new tab opens.
    EXPECT_EQ(tabs().CurPanel(), 0);

    // Second opening: the last choices, "Все разделы" unmarked; unmarking
    // every section makes the search fail.
    whenModal<frmFound>(QStringLiteral("frmFound"), [this](frmFound* d) {
        const FoundControls c(d);
        EXPECT_EQ(c.Text1->text(), QStringLiteral("аудио 1"));
        EXPECT_EQ(c.Text1->selectedText(), QStringLiteral("аудио 1"));
        EXPECT_EQ(c.selTypFound->currentIndex(), 1);
        // The remembered text is preselected for replacing; only Аудио stays marked.
        EXPECT_EQ(marks(c.List1), (QList<bool>{false, true, false}));
        // The first click on row 0 marks every row, and the second unmarks every row.
        clickRow(c.List1, 0);
        EXPECT_EQ(marks(c.List1), (QList<bool>{true, true, true}));
        clickRow(c.List1, 0);
        EXPECT_EQ(marks(c.List1), (QList<bool>{false, false, false}));
        EXPECT_EQ(state.Razdely[0].Iskat, 0);
        EXPECT_EQ(state.Razdely[1].Iskat, 0);
        c.kFound->click();
    });
    press(Qt::Key_F3);
    ASSERT_EQ(seams::shownMessages().size(), 1);
    EXPECT_EQ(seams::shownMessages()[0].text, QStringLiteral("Совпадений не найдено."));
    EXPECT_EQ(seams::shownMessages()[0].icon, QMessageBox::Information);
    EXPECT_EQ(seams::shownMessages()[0].title, QStringLiteral("Diskaria"));
    // A failed search resets KolNajdeno to -1, returns to the section page and disables showing
    // the results again.
    EXPECT_EQ(state.KolNajdeno, -1);
    EXPECT_EQ(state.ShownPage, PageRazdel);
    EXPECT_FALSE(action(form.get(), QStringLiteral("MenuFoundShow"))->isEnabled());

    // "Отмена" keeps the scope and the sections chosen, not the text typed.
    whenModal<frmFound>(QStringLiteral("frmFound"), [](frmFound* d) {
        const FoundControls c(d);
        // Down moves the scope from 1 to 2, which stays after cancelling; clicking row 0 marks
        // every section, which also stays.
        QTest::keyClick(c.selTypFound, Qt::Key_Down);
        clickRow(c.List1, 0);
        c.Text1->setText(QStringLiteral("Описание 10"));
        // Enter on the focused "Отмена" closes without searching.
        c.kNO->setFocus();
        QTest::keyClick(c.kNO, Qt::Key_Return);
    });
    press(Qt::Key_F3);
    EXPECT_EQ(state.GdeIskat, 2);
    // The cancelled text is dropped, and the last searched text stays.
    EXPECT_EQ(state.TekstPoiska, QStringLiteral("аудио 1"));

    // Descriptions only, both sections, a page of more than fifty found goods.
    whenModal<frmFound>(QStringLiteral("frmFound"), [](frmFound* d) {
        const FoundControls c(d);
        EXPECT_EQ(marks(c.List1), (QList<bool>{false, true, true}));
        c.Text1->setText(QStringLiteral("ОПИСАНИЕ"));
        c.kFound->click();
    });
    press(Qt::Key_F3);
    // The 120 Аудио and 3 Видео descriptions all match: 123 found, KolNajdeno 122.
    EXPECT_EQ(state.KolNajdeno, 122);
    ASSERT_TRUE(pageShows(QStringLiteral("Список найденного (123)")));
    // Found in the order of the index: Аудио first, then Видео.
    EXPECT_EQ(state.Najdeno[0].NameTovar, QStringLiteral("АУДИО 001"));
    // Index 120 is the first Видео good after the 120 Аудио goods at indices 0 to 119.
    EXPECT_EQ(state.Najdeno[120].NameTovar, QStringLiteral("ВИДЕО 001"));
    ASSERT_TRUE(clickLink(view(), QStringLiteral("http://www.strf3")));
    // The page number changes asynchronously after the link click, so it is waited for before
    // reading the page.
    ASSERT_TRUE(waitFor([&] { return state.TekStranicaF == 3; }, 5000));
    EXPECT_TRUE(pageShows(QStringLiteral("123) ВИДЕО 003")));
}

// Covers the partner ID dialog's digit filtering, storing and clearing the ID, and the three ways
// saving can fail.
TEST_F(DialogsTest, PartnerIdDialogFiltersKeysAndWritesTheFile) {
    start();
    const QString idFile = app + QStringLiteral("ID.txt");

    whenModal<frmLogin>(QStringLiteral("frmLogin"), [](frmLogin* d) {
        const LoginControls c(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Изменить ID партнёра"));
        expectGeometry(d, QSize(304, 77),
                       {{"Label2", QRect(8, 8, 143, 20)}, {"Text1", QRect(152, 4, 145, 28)},
                        {"OK", QRect(112, 40, 89, 33)}, {"kNO", QRect(208, 40, 89, 33)}});
        EXPECT_EQ(sharedNames(d), QStringList());
        EXPECT_EQ(c.Text1->text(), QStringLiteral("2632"));
        // Put on the clipboard for the pastes below.
        QApplication::clipboard()->setText(QStringLiteral("99"));
        c.Text1->selectAll();
        QTest::keyClicks(c.Text1, QStringLiteral("12A3 -."));
        // Only digits pass the key filter: "12A3 -." becomes "123".
        EXPECT_EQ(c.Text1->text(), QStringLiteral("123"));
        QTest::keyClick(c.Text1, Qt::Key_V, Qt::ControlModifier);  // the paste key is a character, discarded
        QTest::keyClick(c.Text1, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        // Backspace drops "3", Left moves before "2", Delete drops it, and "7" is added: "17".
        QTest::keyClick(c.Text1, Qt::Key_Backspace);
        QTest::keyClick(c.Text1, Qt::Key_Left);
        QTest::keyClick(c.Text1, Qt::Key_Delete);
        QTest::keyClicks(c.Text1, QStringLiteral("7"));
        EXPECT_EQ(c.Text1->text(), QStringLiteral("17"));
        // Pasting through the field's own menu is not filtered.
        c.Text1->end(false);
        c.Text1->paste();
        // The field's paste inserts "99" at the end unfiltered: "1799".
        EXPECT_EQ(c.Text1->text(), QStringLiteral("1799"));
        QTest::keyClick(c.Text1, Qt::Key_Return);
    });
    press(Qt::Key_F8);
    EXPECT_EQ(state.RefID, QStringLiteral("&ref_id=1799"));
    // The ID file holds the digits and a CRLF line end.
    EXPECT_EQ(readAll(idFile), QByteArray("1799\r\n"));

    // "Отмена" changes nothing; an empty ID removes the partner reference.
    whenModal<frmLogin>(QStringLiteral("frmLogin"), [](frmLogin* d) {
        const LoginControls c(d);
        c.Text1->clear();
        c.kNO->setFocus();
        QTest::keyClick(c.kNO, Qt::Key_Return);  // Enter on the focused "Отмена" stores nothing
    });
    press(Qt::Key_F8);
    EXPECT_EQ(state.RefID, QStringLiteral("&ref_id=1799"));
    whenModal<frmLogin>(QStringLiteral("frmLogin"), [](frmLogin* d) {
        const LoginControls c(d);
        c.Text1->clear();
        c.OK->click();
    });
    press(Qt::Key_F8);
    EXPECT_EQ(state.RefID, QString());
    // An empty ID clears RefID and leaves only the line end in the file.
    EXPECT_EQ(readAll(idFile), QByteArray("\r\n"));

    // A file that cannot be written: the message, the dialog stays open, the
    // new ID is in effect anyway. A folder in the file's place refuses even root.
    struct Failure {
        QString appPath;
        QString reason;
    };
    QFile::remove(idFile);
    QDir().mkpath(idFile);
    // A read-only file is protected too, although a save through a renamed
    // temporary could replace it, and it stays as it was.
    const QString readOnlyApp = app + QStringLiteral("ro/");
    // A second folder whose ID.txt is set read-only for everyone.
    QDir().mkpath(readOnlyApp);
    ASSERT_TRUE(textfile::writeFile(readOnlyApp + QStringLiteral("ID.txt"), "1799\r\n"));
    QFile::setPermissions(readOnlyApp + QStringLiteral("ID.txt"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // A folder in the file's place, a read-only file and a folder that does not exist.
    const QList<Failure> failures = {
        {app, QStringLiteral("\" защищён от записи.")},
        {readOnlyApp, QStringLiteral("\" защищён от записи.")},
        {app + QStringLiteral("нет/"), QStringLiteral("\" сохранить не возможно.")},
    };
    for (const auto& failure : failures) {
        // Cleared per case so the single message counted belongs to this case.
        seams::clear();
        // Changing AppPath in state sends the next save to that folder without a restart.
        state.AppPath = failure.appPath;
        whenModal<frmLogin>(QStringLiteral("frmLogin"), [](frmLogin* d) {
            const LoginControls c(d);
            // Empty because RefID was cleared, at first by the empty ID above and later at the end
            // of each case.
            EXPECT_EQ(c.Text1->text(), QString());
            QTest::keyClicks(c.Text1, QStringLiteral("42"));
            QTest::keyClick(c.Text1, Qt::Key_Return);
            // The failed save leaves the dialog open; "Отмена" then closes it.
            EXPECT_TRUE(d->isVisible());
            c.kNO->click();
        });
        press(Qt::Key_F8);
        ASSERT_EQ(seams::shownMessages().size(), 1);
        EXPECT_EQ(seams::shownMessages()[0].text,
                  QStringLiteral("Файл \"") + failure.appPath + QStringLiteral("ID.txt") + failure.reason);
        EXPECT_EQ(seams::shownMessages()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(seams::shownMessages()[0].title, QStringLiteral("Diskaria"));
        // The typed ID is in effect although the file was not written.
        EXPECT_EQ(state.RefID, QStringLiteral("&ref_id=42"));
        state.RefID.clear();
    }
    // The read-only file keeps its earlier content.
    EXPECT_EQ(readAll(readOnlyApp + QStringLiteral("ID.txt")), QByteArray("1799\r\n"));
}

// IDs that could not be read back at start-up are refused with a message, leaving the dialog open,
// the old ID in effect and no file written.
TEST_F(DialogsTest, PartnerIdDialogRefusesAnIdTheNextStartCannotReadBack) {
    start();
    const QString idFile = app + QStringLiteral("ID.txt");
    const QString refused = QStringLiteral("ID партнёра должен быть числом от 0 до 2147483647 без нулей в начале.");
    // Typed (fifty digits, leading zeros, one past the 32-bit range) or pasted.
    for (const QString& id : {QString(50, u'9'), QStringLiteral("0042"), QStringLiteral("2147483648"),
                              QStringLiteral("4711,99"), QStringLiteral(" 4711")}) {
        seams::clear();
        whenModal<frmLogin>(QStringLiteral("frmLogin"), [&](frmLogin* d) {
            const LoginControls c(d);
            // setText bypasses the key filter, as a paste does, so the refused forms reach the
            // check.
            c.Text1->setText(id);
            QTest::keyClick(c.Text1, Qt::Key_Return);
            EXPECT_TRUE(d->isVisible()) << id.toStdString();
            EXPECT_EQ(c.Text1->text(), id);
            c.kNO->click();
        });
        press(Qt::Key_F8);
        ASSERT_EQ(seams::shownMessages().size(), 1) << id.toStdString();
        EXPECT_EQ(seams::shownMessages()[0].text, refused);
        EXPECT_EQ(seams::shownMessages()[0].title, QStringLiteral("Diskaria"));
        EXPECT_EQ(seams::shownMessages()[0].icon, QMessageBox::Critical);
        // The ID from start-up stays in effect after every refusal.
        EXPECT_EQ(state.RefID, QStringLiteral("&ref_id=2632"));
        EXPECT_FALSE(QFile::exists(idFile));
    }

    // Mended in the open dialog, the largest ID is stored and read back.
    seams::clear();
    whenModal<frmLogin>(QStringLiteral("frmLogin"), [](frmLogin* d) {
        const LoginControls c(d);
        // One digit too many: OK is refused and the dialog stays. End and Backspace then leave
        // 2147483647, the largest accepted ID.
        c.Text1->setText(QStringLiteral("21474836470"));
        c.OK->click();
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(c.Text1, Qt::Key_End);
        QTest::keyClick(c.Text1, Qt::Key_Backspace);
        c.OK->click();
    });
    press(Qt::Key_F8);
    // The single message is the first refusal; the second OK stores without one.
    EXPECT_EQ(seams::shownMessages().size(), 1);
    EXPECT_EQ(state.RefID, QStringLiteral("&ref_id=2147483647"));
    form->close();
    form.reset();
    state = ViewerState();
    // A new viewer on fresh state reads the stored ID from the file.
    form = Main(state, app);
    EXPECT_EQ(state.RefID, QStringLiteral("&ref_id=2147483647"));
}

TEST_F(DialogsTest, OpenDialogStartsInTheFolderStartUpChose) {
    // An installed program starts it in the download folder.
    const QString downloads = dir.path() + QStringLiteral("/Загрузки/");
    // Set before start so the viewer takes it as the open dialog's folder.
    state.OpenFolder = downloads;
    start();
    seams::setNextFileName(std::nullopt);
    whenModal<frmZagruzka>(QStringLiteral("frmZagruzka"), [](frmZagruzka* d) { const ZagruzkaControls c(d); c.kOpen->click(); });
    press(Qt::Key_F6);
    ASSERT_EQ(seams::shownFileDialogs().size(), 1);
    EXPECT_EQ(seams::shownFileDialogs()[0].folder, downloads);
}

// Covers the About window's layout, its labels and picture, and a click on the site link opening a
// new tab.
TEST_F(DialogsTest, AboutWindowShowsTheFlagAndOpensTheSite) {
    start();
    whenModal<frmOprog>(QStringLiteral("frmOprog"), [](frmOprog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("О программе"));
        expectGeometry(d, QSize(356, 209),
                       {{"Picture1", QRect(8, 160, 80, 45)}, {"OK", QRect(256, 164, 89, 33)},
                        {"Line1", QRect(8, 152, 337, 1)}, {"Line2", QRect(8, 153, 337, 1)},
                        {"Label1", QRect(152, 56, 183, 20)}});
        QStringList texts;
        // Several labels share the name Label2, so all are collected in child order.
        for (auto* label : d->findChildren<QLabel*>(QStringLiteral("Label2"))) texts << label->text();
        EXPECT_EQ(texts, (QStringList{QStringLiteral("Автор: Команда Orvex"), QStringLiteral("E-mail: team@orvex.example"),
                                      QStringLiteral("Сайт:"), QStringLiteral("Версия: v3.0"),
                                      QStringLiteral("Дата: апрель 2007 год -"), QStringLiteral("15 августа 2010 год")}));
        // Samples the picture's pixels at fixed points against exact colours.
        const QImage flag = d->Picture1->pixmap().toImage();
        EXPECT_EQ(flag.pixelColor(40, 14), QColor(Qt::white));
        EXPECT_EQ(flag.pixelColor(40, 15), QColor(0, 0, 255));
        EXPECT_EQ(flag.pixelColor(40, 30), QColor(0, 0, 255));
        EXPECT_EQ(flag.pixelColor(79, 31), QColor(255, 0, 0));
        EXPECT_EQ(flag.pixelColor(0, 44), QColor(255, 0, 0));
        EXPECT_EQ(d->Label1->palette().color(QPalette::WindowText), QColor(0, 0, 192));
        // A click on the site label asks the window for a new tab.
        QTest::mouseClick(d->Label1, Qt::LeftButton);
    });
    action(form.get(), QStringLiteral("HelpOprog"))->trigger();
    // KolPanelej is 1 with the new tab at index 1, next to the catalogue tab at 0, and that tab is
    // current.
    ASSERT_EQ(tabs().KolPanelej(), 1);
    EXPECT_EQ(header(1)->toolTip(), QStringLiteral("www.orvex.example"));
    EXPECT_EQ(tabs().CurPanel(), 1);
    EXPECT_TRUE(waitFor(
        [&] { return bodyText(*pageView(1)).contains(QStringLiteral("http://www.orvex.example")); }, 5000));
}

TEST_F(DialogsTest, StyleChooserSwitchesThePageStyle) {
    // A style file: its header, four blocks of five lines and a final block whose #00AA00 becomes
    // the link colour rgb(0, 170, 0) below.
    QByteArray style = "[lumeno_style]\r\n";
    for (int i = 0; i < 4; ++i) style += "#123456\r\nArial\r\n0\r\n1\r\n14\r\n";
    style += "#00AA00\r\n#FF0000\r\n\r\n";
    textfile::writeFile(app + QStringLiteral("Стиль/Мой стиль.stl"), style);
    // A file without the .stl extension, absent from the list below.
    textfile::writeFile(app + QStringLiteral("Стиль/Заметки.txt"), "-\r\n");
    start();
    // Reads the colour the engine computes for the page's first a.link element.
    const auto linkColour = [&] {
        return evalJs(view(), QStringLiteral("getComputedStyle(document.querySelector('a.link')).color")).toString();
    };
    // Kept to check the return to the standard style below.
    const QString standard = linkColour();

    // "Отмена", Esc and the window's close box change nothing.
    whenModal<frmStyle>(QStringLiteral("frmStyle"), [](frmStyle* d) { d->NO->click(); });
    press(Qt::Key_F7);
    whenModal<frmStyle>(QStringLiteral("frmStyle"), [](frmStyle* d) { QTest::keyClick(d->File1, Qt::Key_Escape); });
    press(Qt::Key_F7);
    // An entry chosen with the arrow keys enables "Открыть"; Enter on the
    // focused "Отмена" still only closes.
    whenModal<frmStyle>(QStringLiteral("frmStyle"), [](frmStyle* d) {
        QTest::keyClick(d->File1, Qt::Key_Down);
        EXPECT_EQ(d->File1->selectedItems().size(), 1);
        EXPECT_TRUE(d->kOpen->isEnabled());
        d->NO->setFocus();
        QTest::keyClick(d->NO, Qt::Key_Return);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(state.StyleFile, QStringLiteral("Стандарт.stl"));

    whenModal<frmStyle>(QStringLiteral("frmStyle"), [](frmStyle* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Выбор стиля"));
        expectGeometry(d, QSize(249, 142),
                       {{"File1", QRect(4, 4, 241, 102)}, {"kOpen", QRect(88, 112, 73, 25)},
                        {"NO", QRect(168, 112, 73, 25)}});
        EXPECT_EQ(rows(d->File1), (QStringList{QStringLiteral("Мой стиль.stl"), QStringLiteral("Стандарт.stl")}));
        EXPECT_FALSE(d->kOpen->isEnabled());
        // Enter with no selection leaves the dialog open.
        QTest::keyClick(d->File1, Qt::Key_Return);  // nothing chosen yet
        EXPECT_TRUE(d->isVisible());
        clickRow(d->File1, 0);
        EXPECT_TRUE(d->kOpen->isEnabled());
        QTest::keyClick(d->File1, Qt::Key_Return);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(state.StyleFile, QStringLiteral("Мой стиль.stl"));
    EXPECT_EQ(action(form.get(), QStringLiteral("MenuStyle"))->text(), QStringLiteral("Выбор стиля (Мой стиль.stl)"));
    // The page restyles asynchronously, so the new link colour is waited for.
    EXPECT_TRUE(waitFor([&] { return linkColour() == QStringLiteral("rgb(0, 170, 0)"); }, 5000));

    // A double click chooses as well.
    whenModal<frmStyle>(QStringLiteral("frmStyle"), [](frmStyle* d) {
        const QPoint at = d->File1->visualItemRect(d->File1->item(1)).center();
        QTest::mouseClick(d->File1->viewport(), Qt::LeftButton, {}, at);
        // The double click on row 1 chooses the standard style and closes the dialog.
        QTest::mouseDClick(d->File1->viewport(), Qt::LeftButton, {}, at);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(state.StyleFile, QStringLiteral("Стандарт.stl"));
    EXPECT_TRUE(waitFor([&] { return linkColour() == standard; }, 5000));

    whenModal<frmStyle>(QStringLiteral("frmStyle"), [](frmStyle* d) {
        clickRow(d->File1, 0);
        d->kOpen->click();
    });
    press(Qt::Key_F7);
    // Closing writes the chosen style to Options.ini in CP1251 with a CRLF line end.
    form->close();
    EXPECT_EQ(readAll(app + QStringLiteral("Каталог/Options.ini")), cp1251::encode(QStringLiteral("Мой стиль.stl\r\n")));
    EXPECT_TRUE(seams::shownMessages().isEmpty());
}

TEST_F(DialogsTest, StyleChooserWithASingleStyleOpensItWithEnter) {
    start();
    whenModal<frmStyle>(QStringLiteral("frmStyle"), [](frmStyle* d) {
        ASSERT_EQ(rows(d->File1), QStringList{QStringLiteral("Стандарт.stl")});
        // The only style comes already selected, so "Открыть" is enabled and Enter opens it.
        EXPECT_EQ(marks(d->File1), QList<bool>{true});
        EXPECT_TRUE(d->kOpen->isEnabled());
        QTest::keyClick(d->File1, Qt::Key_Return);
    });
    press(Qt::Key_F7);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(action(form.get(), QStringLiteral("MenuStyle"))->text(), QStringLiteral("Выбор стиля (Стандарт.stl)"));
    EXPECT_TRUE(seams::shownMessages().isEmpty());
}

TEST_F(DialogsTest, StyleChooserWithoutStyleFilesOnlyTellsTheUser) {
    start();
    // First only the standard style file is removed, then the whole folder; both give the same
    // message.
    for (bool removeFolder : {false, true}) {
        seams::clear();
        QFile::remove(app + QStringLiteral("Стиль/Стандарт.stl"));
        if (removeFolder) QDir(app + QStringLiteral("Стиль")).removeRecursively();
        // No dialog is expected, so none is armed; the message comes from the seam, and afterwards
        // no modal widget is left.
        press(Qt::Key_F7);
        ASSERT_EQ(seams::shownMessages().size(), 1) << removeFolder;
        EXPECT_EQ(seams::shownMessages()[0].text,
                  QStringLiteral("Папка ''Стиль'' пуста.\r\nОткройте файл ''Veltra.exe'' и сохраните свой стиль."));
        EXPECT_EQ(seams::shownMessages()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(seams::shownMessages()[0].title, QStringLiteral("Diskaria"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(state.StyleFile, QStringLiteral("Стандарт.stl"));
    }
}

TEST(StandardDialogs, SpeakRussian) {
    // The file dialog as the programs open it, and a question's buttons.
    QFileDialog files(nullptr, QStringLiteral("Открыть"), QDir::tempPath());
    files.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own widget dialog is forced, so its buttons exist here to be read.
    files.setOption(QFileDialog::DontUseNativeDialog);
    QStringList buttons;
    for (QPushButton* b : files.findChildren<QDialogButtonBox*>().value(0)->findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("&Открыть"))) << buttons.join('|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Отмена"))) << buttons.join('|').toStdString();

    QMessageBox question(QMessageBox::Question, QStringLiteral("Стиль"), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    // The translated buttons carry their "&" mnemonic marks.
    EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(question.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(colours.windowTitle(), QStringLiteral("Выбор цвета"));
}

TEST(TabHeader, CaptionAndToolTipShowMarkupAsText) {
    QWidget window;
    window.resize(400, 100);
    auto* header = new usrPanel(&window);
    header->setGeometry(0, 0, 300, 25);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Markup and an ampersand that must show as text and never be interpreted.
    const QString name = QStringLiteral("<b>Диск</b> <img src='x.png'> & Co");
    header->NewText(name);
    EXPECT_EQ(header->Label1()->textFormat(), Qt::PlainText);
    EXPECT_EQ(header->Label1()->text(), name);
    EXPECT_EQ(header->toolTip(), name);
    // Both the header and its label show the tooltip, each checked in turn.
    for (QWidget* w : {static_cast<QWidget*>(header), static_cast<QWidget*>(header->Label1())}) {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), w->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w, &help);
        ASSERT_TRUE(waitFor([] { return QToolTip::isVisible(); }, 3000));
        const QString shown = QToolTip::text();
        // The shown tooltip must hold the escaped form of the name; either escaping of the
        // apostrophe is accepted.
        EXPECT_TRUE(shown.contains(QStringLiteral("&lt;b&gt;Диск&lt;/b&gt; &lt;img src=&#x27;x.png&#x27;&gt; &amp; Co")) ||
                    shown.contains(QStringLiteral("&lt;b&gt;Диск&lt;/b&gt; &lt;img src='x.png'&gt; &amp; Co")))
            << shown.toStdString();
        // Hidden so the next round's wait sees a newly shown tooltip, not this one.
        QToolTip::hideText();
    }
}

TEST(DialogsAlone, WorkWithoutTheMainWindow) {
    // The About window asks for the site's tab through a signal.
    frmOprog about(nullptr);
    QStringList requested;
    QObject::connect(&about, &frmOprog::NewPanelRequested,
                     [&](const QString& title, const QString& address) { requested << title << address; });
    about.show();
    // Clicking the label emits the request carrying the site's caption and address, without a main
    // window.
    QTest::mouseClick(about.Label1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(requested, (QStringList{frmOprog::SiteCaption, frmOprog::SiteAddress}));

    // The style chooser lists a folder and names the chosen file.
    testapp::Folder folder;
    ViewerState state;
    state.AppPath = folder.app;
    frmStyle chooser(state, nullptr);
    QString chosen;
    QObject::connect(&chooser, &frmStyle::OpenStyleRequested, [&](const QString& name) { chosen = name; });
    // Form_Load fills the list from the folder's Стиль files; the test folder holds only the
    // standard style, which is preselected, so "Открыть" emits its name.
    ASSERT_TRUE(chooser.Form_Load());
    chooser.kOpen->click();
    EXPECT_EQ(chosen, QStringLiteral("Стандарт.stl"));
}
