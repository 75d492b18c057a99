// Windows that fit the screen: the shared fitting of every window, and both
// programs with all their dialogs on a small screen and on high-density ones
// (each screen in a process of its own: the offscreen platform takes its
// screens from a configuration file when the application starts).

#include "desktop/WindowFit.h"
#include "editor/Main.h"
#include "editor/frmForma.h"
#include "seams/Seams.h"
#include "tests/support/GuiTestUtil.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/TestAppFolder.h"
#include "tests/support/WindowControls.h"
#include "viewer/dialogs/frmZagruzka.h"
#include "viewer/dialogs/frmLogin.h"
#include "viewer/dialogs/frmOprog.h"
#include "viewer/dialogs/frmFound.h"
#include "viewer/shell/Main.h"
#include "viewer/shell/frmForma.h"
#include "viewer/style/frmStyle.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

using namespace guitest;

namespace {

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// A fixed-size dialog as the viewer builds them: controls placed in pixels.
struct FixedDialog : QDialog {
    FixedDialog(QSize size) {
        setFixedSize(size);
        first = new QPushButton(QStringLiteral("Первая"), this);
        first->setGeometry(8, 8, 80, 30);
        last = new QPushButton(QStringLiteral("Последняя"), this);
        last->setGeometry(size.width() - 90, size.height() - 40, 80, 30);
        first->setFocus();
    }
    QPushButton* first;
    QPushButton* last;
};

}  // namespace

TEST(WindowFit, ShrinksAndCentresWhatIsTooLargeAndKeepsWhatFits) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget large;
    large.setMinimumSize(100, 100);
    large.resize(area.width() + 600, area.height() + 400);
    desktop::FitToScreen(&large);
    large.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&large));
    EXPECT_TRUE(waitFor([&] { return area.contains(large.frameGeometry()); }, 3000)) << text(large.frameGeometry());
    EXPECT_LE(std::abs(large.frameGeometry().center().x() - area.center().x()), 1);

    // A window that fits keeps its size and is centred; its minimum size wins over a tiny screen.
    QWidget small;
    small.resize(300, 200);
    desktop::FitToScreen(&small);
    EXPECT_EQ(small.size(), QSize(300, 200));
    EXPECT_LE(std::abs(small.geometry().center().x() - area.center().x()), 3);

    // A fixed dialog larger than the screen scrolls; its controls stay where
    // they were, in the order of the Tab key.
    FixedDialog dialog(QSize(area.width() / 2, area.height() + 300));
    desktop::FitToScreen(&dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(waitFor([&] { return area.contains(dialog.frameGeometry()); }, 3000))
        << text(dialog.frameGeometry()) << " in " << text(area);
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget()->size(), QSize(area.width() / 2, area.height() + 300));
    EXPECT_EQ(dialog.last->parentWidget(), scroll->widget());
    EXPECT_EQ(dialog.last->geometry().bottom(), area.height() + 300 - 11);
    EXPECT_EQ(dialog.focusWidget(), dialog.first);
    QTest::keyClick(dialog.first, Qt::Key_Tab);
    EXPECT_EQ(dialog.focusWidget(), dialog.last);
    scroll->ensureWidgetVisible(dialog.last);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
}

TEST(WindowFit, TheViewerKeepsItsPageOnASmallWindow) {
    seams::setRecording(true);
    testapp::Folder folder;
    QDir().mkpath(folder.app + QStringLiteral("Каталог"));
    ViewerState state;
    auto form = Main(state, folder.app);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->resize(150, 100);
    QApplication::processEvents();
    EXPECT_EQ(form->size(), desktop::MinimumMainWindowSize);
    auto* page = control<BrowserView>(form.get(), QStringLiteral("WebBrowser10"));
    EXPECT_TRUE(page->isVisible());
    EXPECT_GE(page->height(), 80);
    EXPECT_EQ(page->width(), form->centralWidget()->width());
    form->close();
    seams::setRecording(false);
}

// Run by ProgramsFitEachScreen in a process of its own with the screen
// KATALOG_FIT_SCREEN ("width x height @ ratio"): both programs and every
// dialog of the viewer open within the screen's available area.
TEST(WindowFitOnScreen, EveryWindowFits) {
    const QString screen = qEnvironmentVariable("KATALOG_FIT_SCREEN");
    if (screen.isEmpty()) GTEST_SKIP() << "run by ProgramsFitEachScreen";
    const QStringList parts = screen.split(QRegularExpression(QStringLiteral("[x@]")));
    QScreen* s = QGuiApplication::primaryScreen();
    const qreal ratio = parts.value(2).toDouble();
    ASSERT_EQ(s->devicePixelRatio(), ratio);
    const QRect area = s->availableGeometry();
    ASSERT_EQ(area.size(), QSize(qRound(parts[0].toInt() / ratio), qRound(parts[1].toInt() / ratio)));

    seams::setRecording(true);
    testapp::Folder folder;
    QDir().mkpath(folder.app + QStringLiteral("Каталог"));
    ViewerState state;
    state.TekstPoiska = QStringLiteral("диск");
    auto form = Main(state, folder.app);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(waitFor([&] { return area.contains(form->frameGeometry()); }, 3000)) << text(form->frameGeometry());
    EXPECT_GE(form->width(), desktop::MinimumMainWindowSize.width());

    QStringList opened;
    auto fits = [&](QWidget* d) {
        opened << d->objectName();
        EXPECT_TRUE(area.contains(d->frameGeometry())) << d->objectName().toStdString() << text(d->frameGeometry());
        // Centred, to a pixel.
        EXPECT_LE((d->frameGeometry().center() - area.center()).manhattanLength(), 2) << d->objectName().toStdString();
        // Every control is still there to be scrolled to.
        for (QPushButton* b : d->findChildren<QPushButton*>())
            EXPECT_TRUE(b->isVisibleTo(d)) << b->objectName().toStdString();
        static_cast<QDialog*>(d)->reject();
    };
    whenModal<frmZagruzka>(QStringLiteral("frmZagruzka"), [&](frmZagruzka* d) { fits(d); });
    form->ShowZagruzka();
    whenModal<frmFound>(QStringLiteral("frmFound"), [&](frmFound* d) { fits(d); });
    form->ShowFoundDialog();
    whenModal<frmLogin>(QStringLiteral("frmLogin"), [&](frmLogin* d) { fits(d); });
    form->ShowLogin();
    whenModal<frmStyle>(QStringLiteral("frmStyle"), [&](frmStyle* d) { fits(d); });
    form->ShowStyleChooser();
    whenModal<frmOprog>(QStringLiteral("frmOprog"), [&](frmOprog* d) { fits(d); });
    form->ShowAbout();
    EXPECT_EQ(opened.size(), 5);
    form->close();
    form.reset();

    veltra::EditorState es;
    auto editor = veltra::Main(es, folder.app);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    EXPECT_TRUE(waitFor([&] { return area.contains(editor->frameGeometry()); }, 3000)) << text(editor->frameGeometry());
    editor->close();
    seams::setRecording(false);
}

TEST(WindowFit, ProgramsFitEachScreen) {
    if (!qEnvironmentVariable("KATALOG_FIT_SCREEN").isEmpty()) GTEST_SKIP();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A small screen; a high-density one; a laptop at twice the scale, where
    // the main window and the search dialog were once cut off.
    for (const QString& screen :
         {QStringLiteral("1024x600@1"), QStringLiteral("2560x1440@2"), QStringLiteral("1280x800@2")}) {
        SCOPED_TRACE(screen.toStdString());
        const QStringList parts = screen.split(QRegularExpression(QStringLiteral("[x@]")));
        const QString config = dir.path() + QStringLiteral("/%1.json").arg(screen);
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                               "\"logicalDpi\":96}]}")
                    .arg(parts[0], parts[1])
                    .toUtf8());
        f.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        // The scale factor as a user sets it for a high-density screen.
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), parts[2]);
        env.insert(QStringLiteral("KATALOG_FIT_SCREEN"), screen);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=WindowFitOnScreen.EveryWindowFits")});
        ASSERT_TRUE(child.waitForFinished(180000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}
