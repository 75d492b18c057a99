// Both programs in one application folder: a style saved by Veltra into
// "Стиль" is loaded by the viewer and shows on its page.

#include "tests/editor/VeltraFixture.h"
#include "tests/support/ViewerDialogs.h"
#include "tests/support/WindowControls.h"

#include "appdata/DataFolder.h"
#include "viewer/shell/Main.h"
#include "viewer/shell/frmForma.h"
#include "viewer/dialogs/frmLogin.h"
#include "viewer/style/frmStyle.h"

#include <QDirIterator>

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace guitest;

namespace {

// Fixture for tests that run the editor and then the viewer over the same folders. It adds the
// viewer window and the viewer's state to what VeltraFixture already owns.
class VeltraViewerTest : public VeltraFixture {
protected:
    // The viewer is closed and destroyed before the base teardown runs, so its window is gone
    // before the fixture cleans up the editor and the temporary folders.
    void TearDown() override {
        if (viewer) viewer->close();
        viewer.reset();
        VeltraFixture::TearDown();
    }

    // Runs a script in the viewer's page browser "WebBrowser10" that reads one computed style
    // property of the first element matching selector. When nothing matches, the script returns an
    // empty string, so a missing element fails the comparison instead of raising a script error.
    QString viewerComputed(const QString& selector, const QString& property) {
        return evalJs(*guitest::control<BrowserView>(viewer.get(), QStringLiteral("WebBrowser10")), QStringLiteral("(function(){var e=document.querySelector(\"%1\");"
                                                              "return e?getComputedStyle(e)['%2']:'';})()")
                                                   .arg(selector, property))
            .toString();
    }

    // Runs fill() on the modal dialog of type D once it shows while trigger runs.
    template <typename D>
    bool whenModal(QAction* trigger, const std::function<void(D*)>& fill) {
        // trigger() returns only after the dialog's own event loop ends, so the check has to run
        // from a timer that fires inside that loop. seen records whether the dialog ever showed
        // up.
        bool seen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            // Ticks that come before the dialog is visible, or while some other modal widget is
            // active, are skipped.
            if (!dialog || !dialog->isVisible()) return;
            // The timer is stopped before fill runs, so a later tick cannot call fill a second
            // time while fill is still closing the dialog.
            poll.stop();
            seen = true;
            fill(dialog);
        });
        poll.start(50);
        trigger->trigger();
        // This second stop covers the case where no dialog ever appeared. The timer and the
        // captured locals live on this stack frame and must not fire after it returns.
        poll.stop();
        return seen;
    }

    // Filled by Main and read back by the assertions: StyleFile, StyleText, RefID and KolDiskov.
    ViewerState vs;
    std::unique_ptr<frmForma> viewer;
};

// The list is sorted, so two listings taken before and after a run are equal when no file was
// added, removed or renamed.
QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    return files;
}

// Both programs installed in prefix/bin with their shipped style and help
// page in prefix/share/katalog-orvex, which is returned.
QString installShippedFiles(const QString& prefix) {
    // The returned path ends in a slash. Callers rely on that when they append "Стиль/" and when
    // they compare it with the files folder from appdata::Settle.
    const QString share = prefix + QStringLiteral("/share/katalog-orvex/");
    // bin stays empty; only its path is handed to the appdata functions.
    QDir().mkpath(prefix + QStringLiteral("/bin"));
    QDir().mkpath(share + QStringLiteral("Стиль"));
    QFile::copy(QStringLiteral(KATALOG_SOURCE_DIR "/dist/Стиль/Стандарт.stl"), share + QStringLiteral("Стиль/Стандарт.stl"));
    QFile::copy(QStringLiteral(KATALOG_SOURCE_DIR "/dist/Справка.htm"), share + QStringLiteral("Справка.htm"));
    return share;
}

}  // namespace

TEST_F(VeltraViewerTest, StyleSavedByTheEditorShowsInTheViewer) {
    QFile::copy(QStringLiteral(KATALOG_SOURCE_DIR "/dist/Стиль/Стандарт.stl"), styles + QStringLiteral("Стандарт.stl"));
    startEditor();
    auto& p = panel();
    // Page 1 / text: body text bold off, oblique, green; link colour maroon.
    pick(p.lstRazdely, QStringLiteral("Текст"));
    // Each click toggles its box. Body text starts out bold here, so one click on the bold box
    // turns it off, which the fontWeight "400" check below confirms.
    QTest::mouseClick(p.chPolugyrnyj, Qt::LeftButton);
    QTest::mouseClick(p.chNaklonnyj, Qt::LeftButton);
    type(p.txtColor, QStringLiteral("#008000"));
    type(p.lstColorLink, QStringLiteral("maroon"));
    // Page 2 / text: the section names in 24 points.
    pick(p.lstStranica, QStringLiteral("Страница №2"));
    // 24 points appear in the viewer as 32px (24 × 96 / 72 = 32).
    pick(p.TSize, QStringLiteral("24"));
    type(p.lstFonts, QStringLiteral("Courier New"));
    saveAs(styles + QStringLiteral("Зелёный"));
    ASSERT_TRUE(QFileInfo::exists(styles + QStringLiteral("Зелёный.stl")));
    // The save must not have raised any message box.
    ASSERT_TRUE(seams::shownMessages().isEmpty());
    editor->close();
    editor.reset();

    // The viewer starts on the same application folder, app, that the editor has just written
    // into.
    viewer = Main(vs, app);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    // The user picks the new style in the viewer's style chooser.
    bool chosen = false;
    whenModal<frmStyle>(guitest::action(viewer.get(), QStringLiteral("MenuStyle")), [&](frmStyle* chooser) {
        const auto rows = chooser->File1->findItems(QStringLiteral("Зелёный.stl"), Qt::MatchExactly);
        // When the new style is not listed, the chooser is rejected. Its modal loop then ends, and
        // the test fails on chosen instead of hanging.
        if (rows.isEmpty()) {
            chooser->reject();
            return;
        }
        // Selects the row the way a user would, with a click at its centre in the list's viewport,
        // and then presses the open button.
        QTest::mouseClick(chooser->File1->viewport(), Qt::LeftButton, {},
                          chooser->File1->visualItemRect(rows.first()).center());
        chooser->kOpen->click();
        chosen = true;
    });
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(seams::shownMessages().isEmpty());
    // StyleFile holds the bare file name, not a path.
    EXPECT_EQ(vs.StyleFile, QStringLiteral("Зелёный.stl"));

    // The section list without a catalogue: its one link takes element 3 and
    // the link colour, its totals line element 1.
    ASSERT_TRUE(waitFor([&] { return viewerComputed(QStringLiteral("a.link"), QStringLiteral("fontSize")) == QStringLiteral("32px"); }));
    EXPECT_EQ(viewerComputed(QStringLiteral("a.link"), QStringLiteral("fontFamily")), QStringLiteral("\"Courier New\""));
    // "maroon" resolves to rgb(128, 0, 0); the section link takes the link colour, not its own
    // element colour.
    EXPECT_EQ(viewerComputed(QStringLiteral("a.link"), QStringLiteral("color")), QStringLiteral("rgb(128, 0, 0)"));
    // "#008000" typed for the body text resolves to rgb(0, 128, 0).
    EXPECT_EQ(viewerComputed(QStringLiteral("td.txt"), QStringLiteral("color")), QStringLiteral("rgb(0, 128, 0)"));
    // The engine reports a plain "oblique" as "italic".
    EXPECT_NE(viewerComputed(QStringLiteral("td.txt"), QStringLiteral("fontStyle")), QStringLiteral("normal"));
    EXPECT_EQ(viewerComputed(QStringLiteral("td.txt"), QStringLiteral("fontWeight")), QStringLiteral("400"));
    // Links of class wbm also take the link colour.
    EXPECT_EQ(viewerComputed(QStringLiteral("a.wbm"), QStringLiteral("color")), QStringLiteral("rgb(128, 0, 0)"));
}

TEST_F(VeltraViewerTest, InstalledCopyKeepsStylesAndPartnerIdInTheUsersDataFolder) {
    // Both programs installed in prefix/bin with their files in
    // prefix/share/katalog-orvex; the user's home is empty.
    QTemporaryDir prefix, home;
    const QString bin = prefix.path() + QStringLiteral("/bin");
    const QString share = installShippedFiles(prefix.path());
    const QStringList shipped = filesUnder(prefix.path());
    const QString userData = home.path() + QStringLiteral("/.local/share/katalog-orvex");
    // What each program's start does with its own program folder.
    auto filesFolder = [&] {
        const appdata::Folders f = appdata::Resolve(bin, userData);
        EXPECT_TRUE(f.perUser);
        EXPECT_TRUE(appdata::Prepare(f));
        return f.files;
    };

    // The editor's application folder is set to the resolved files folder before it starts.
    app = filesFolder();
    startEditor();
    EXPECT_EQ(es.PathStyle, userData + QStringLiteral("/Стиль/"));
    type(panel().lstColorLink, QStringLiteral("maroon"));
    saveAs(es.PathStyle + QStringLiteral("Мой"));
    ASSERT_TRUE(seams::shownMessages().isEmpty());
    editor->close();
    editor.reset();

    viewer = Main(vs, filesFolder());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    QStringList offered;
    ASSERT_TRUE(whenModal<frmStyle>(guitest::action(viewer.get(), QStringLiteral("MenuStyle")), [&](frmStyle* chooser) {
        // Collects every name the chooser offers, then cancels the chooser without changing the
        // style.
        for (int i = 0; i < chooser->File1->count(); ++i) offered << chooser->File1->item(i)->text();
        chooser->reject();
    }));
    // The chooser lists the style the user just saved in the data folder together with the shipped
    // standard style.
    EXPECT_EQ(offered, QStringList({QStringLiteral("Мой.stl"), QStringLiteral("Стандарт.stl")}));
    ASSERT_TRUE(whenModal<frmLogin>(guitest::action(viewer.get(), QStringLiteral("MenuLogin")), [](frmLogin* d) {
        const LoginControls c(d);
        // Selecting first makes the typed id replace any text already in the field.
        c.Text1->selectAll();
        QTest::keyClicks(c.Text1, QStringLiteral("4711"));
        c.OK->click();
    }));
    viewer->close();
    viewer.reset();

    // The next start finds both where it left them; the prefix is untouched.
    ViewerState again;
    viewer = Main(again, filesFolder());
    EXPECT_EQ(again.RefID, QStringLiteral("&ref_id=4711"));
    EXPECT_TRUE(QFileInfo::exists(userData + QStringLiteral("/Стиль/Мой.stl")));
    EXPECT_TRUE(QFileInfo::exists(userData + QStringLiteral("/ID.txt")));
    // Neither program wrote, removed or renamed anything under the installation prefix.
    EXPECT_EQ(filesUnder(prefix.path()), shipped);
    viewer->close();
    viewer.reset();
}

TEST_F(VeltraViewerTest, BothProgramsStartFromTheShippedFilesWhenTheDataFolderCannotBeCreated) {
    QTemporaryDir prefix, home;
    const QString bin = prefix.path() + QStringLiteral("/bin");
    const QString share = installShippedFiles(prefix.path());
    QDir().mkpath(share + QStringLiteral("Каталог"));
    // Catalogue settings are written in windows-1251 with CR LF line ends. The asserts below
    // expect them to give KolDiskov 4 and a page that shows "Рок".
    writeBytes(share + QStringLiteral("Каталог/Каталог.ini"), cp1251::encode(u" 0 \r\nРок\r\n1\r\n 4 \r\n"));
    // A read-only home, as far as creating the data folder goes.
    writeBytes(home.path() + QStringLiteral("/.local"), "not a folder");
    const QString userData = home.path() + QStringLiteral("/.local/share/katalog-orvex");

    const appdata::Place place = appdata::Settle(bin, userData);
    // Settle reports the folder it could not create and falls back to the shipped share folder.
    EXPECT_EQ(place.notCreated, userData);
    ASSERT_EQ(place.files, share);

    viewer = Main(vs, place.files);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    EXPECT_TRUE(seams::shownMessages().isEmpty());
    EXPECT_EQ(vs.StyleFile, QStringLiteral("Стандарт.stl"));
    // The first style text is read from the shipped "Стандарт.stl" in the share folder.
    EXPECT_FALSE(vs.StyleText[0].isEmpty());
    EXPECT_EQ(vs.KolDiskov, 4);
    // Loading the page is asynchronous, so this wait gets a longer ten-second limit.
    EXPECT_TRUE(waitFor([&] {
        return bodyText(*control<BrowserView>(viewer.get(), QStringLiteral("WebBrowser10"))).contains(QStringLiteral("Рок"));
    }, 10000));

    // The editor runs from the shipped folder too and must find its style folder there without any
    // message.
    app = place.files;
    startEditor();
    EXPECT_EQ(es.PathStyle, share + QStringLiteral("Стиль/"));
    EXPECT_TRUE(seams::shownMessages().isEmpty());
}
