// Both programs as the desktop sees them: what a screen reader finds in every
// window and dialog (a name for every control the user can focus or act on),
// how far the Tab key reaches in each dialog, and how the running program
// matches its menu entry and AppStream data.

#include "Version.h"
#include "common/Product.h"
#include "desktop/Accessible.h"
#include "desktop/Identity.h"
#include "editor/Main.h"
#include "editor/Picture.h"
#include "editor/frmForma.h"
#include "editor/usrFont.h"
#include "seams/Seams.h"
#include "tests/support/GuiTestUtil.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestAppFolder.h"
#include "tests/support/ViewerWindow.h"
#include "tests/support/WindowControls.h"
#include "viewer/dialogs/frmZagruzka.h"
#include "viewer/dialogs/frmLogin.h"
#include "viewer/dialogs/frmOprog.h"
#include "viewer/dialogs/frmFound.h"
#include "viewer/shell/Main.h"
#include "viewer/shell/frmForma.h"
#include "viewer/style/frmStyle.h"
#include "viewer/tabs/usrPanel.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace guitest;

namespace {

QString describe(QAccessibleInterface* iface) {
    QObject* o = iface->object();
    return QStringLiteral("%1 '%2' role %3")
        .arg(o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("?"),
             o ? o->objectName() : QString())
        .arg(int(iface->role()));
}

// Every control under a window that a user can focus or act on, with its
// accessible name: walks the window's accessibility interfaces as a screen
// reader does. The engine's own nodes of a page (no QObject behind them)
// belong to the page and are not walked.
struct Control {
    QString what;
    QString name;
    QObject* object;
};
void collect(QAccessibleInterface* iface, QList<Control>& out, int depth = 0) {
    if (!iface || !iface->isValid() || depth > 30 || !iface->object()) return;
    QAccessibleActionInterface* actions = iface->actionInterface();
    const bool actionable = actions && !actions->actionNames().isEmpty();
    if (iface->state().focusable || actionable)
        out << Control{describe(iface), iface->text(QAccessible::Name), iface->object()};
    for (int i = 0; i < iface->childCount(); ++i) collect(iface->child(i), out, depth + 1);
}

QList<Control> controlsOf(QWidget* window) {
    QList<Control> out;
    collect(QAccessible::queryAccessibleInterface(window), out);
    return out;
}

// The controls of a window that have no name, as readable text.
QStringList unnamed(QWidget* window) {
    QStringList result;
    for (const Control& c : controlsOf(window))
        if (c.name.trimmed().isEmpty()) result << c.what;
    return result;
}

QString nameOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

QString descriptionOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Description) : QString();
}

// Presses Tab from the dialog's focus widget round the dialog and returns what
// took the focus; every enabled control that takes the focus by Tab must be among them.
QStringList missedByTab(QWidget* dialog) {
    QList<QWidget*> reachable;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->window() == dialog && w->isVisibleTo(dialog) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            reachable << w;
    QSet<QWidget*> reached;
    QWidget* focus = dialog->focusWidget();
    if (!focus && !reachable.isEmpty()) {  // not yet activated: where activation puts the focus
        QTest::keyClick(dialog, Qt::Key_Tab);
        focus = dialog->focusWidget();
    }
    for (int i = 0; i < 2 * reachable.size() + 2 && focus; ++i) {
        reached << focus;
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = dialog->focusWidget();
    }
    QStringList missed;
    for (QWidget* w : reachable)
        if (!reached.contains(w))
            missed << w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className());
    return missed;
}

void expectNamedAndReachable(QWidget* dialog) {
    EXPECT_EQ(unnamed(dialog), QStringList()) << dialog->objectName().toStdString();
    EXPECT_GE(controlsOf(dialog).size(), 2) << dialog->objectName().toStdString();
    EXPECT_EQ(missedByTab(dialog), QStringList()) << dialog->objectName().toStdString();
}

// A key = value file of a menu entry.
QMap<QString, QString> desktopEntry(const QString& id) {
    QMap<QString, QString> keys;
    QFile f(QStringLiteral(KATALOG_SOURCE_DIR "/packaging/") + id + QStringLiteral(".desktop"));
    if (!f.open(QIODevice::ReadOnly)) return keys;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && !line.startsWith(QLatin1Char('#'))) keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

QString appStream(const QString& id) {
    QFile f(QStringLiteral(KATALOG_SOURCE_DIR "/packaging/") + id + QStringLiteral(".metainfo.xml"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList allMatches(const QString& text, const QString& pattern) {
    QStringList result;
    auto it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext()) result << it.next().captured(1);
    return result;
}

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        seams::setRecording(true);
        seams::clear();
        ASSERT_TRUE(folder.isValid());
        QDir().mkpath(folder.app + QStringLiteral("Каталог"));
    }
    void TearDown() override {
        if (form) form->close();
        form.reset();
        if (editor) editor->close();
        editor.reset();
        seams::setRecording(false);
    }
    void startViewer() {
        form = Main(state, folder.app);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        control<QTimer>(form.get(), QStringLiteral("Timer1"))->stop();
    }
    TabSet& tabs() const { return guitest::tabs(form.get()); }

    testapp::Folder folder;
    ViewerState state;
    std::unique_ptr<frmForma> form;
    veltra::EditorState es;
    std::unique_ptr<veltra::frmForma> editor;
};

}  // namespace

TEST_F(DesktopTest, EveryViewerControlAndDialogIsNamedAndReachedByTab) {
    startViewer();
    form->NewPanel(QStringLiteral("Справка"), folder.app + QStringLiteral("Справка.htm"));
    ASSERT_EQ(tabs().CurPanel(), 1);
    form->ActivePanel(0);
    ASSERT_TRUE(waitFor([&] { return control<BrowserView>(form.get(), QStringLiteral("WebReklama0")) != nullptr; }));
    EXPECT_EQ(unnamed(form.get()), QStringList());

    // The page views and strips are named; so is the engine's widget inside them.
    auto* page = control<BrowserView>(form.get(), QStringLiteral("WebBrowser10"));
    EXPECT_EQ(nameOf(page), QStringLiteral("Страница каталога"));
    EXPECT_EQ(nameOf(page->webView()), QStringLiteral("Страница каталога"));
    EXPECT_FALSE(descriptionOf(page).isEmpty());
    EXPECT_EQ(nameOf(control<BrowserView>(form.get(), QStringLiteral("WebBrowser11"))),
              QStringLiteral("Страница «Справка»"));
    EXPECT_EQ(nameOf(control<BrowserView>(form.get(), QStringLiteral("WebReklama0"))),
              QStringLiteral("Рекламная строка"));

    // The tab headers are tabs named by their titles; the close glyph is a
    // button that a screen reader can press.
    auto* help = control<usrPanel>(form.get(), QStringLiteral("usrPanel1"));
    QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(help);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), QStringLiteral("Справка"));
    EXPECT_EQ(nameOf(control<usrPanel>(form.get(), QStringLiteral("usrPanel0"))), QStringLiteral("Каталог"));
    // The catalogue tab's hidden glyph closes nothing.
    auto* catalogue = control<usrPanel>(form.get(), QStringLiteral("usrPanel0"));
    QAccessible::queryAccessibleInterface(catalogue->picClose())
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs().Paneli(0), 0);
    tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs().CurPanel(), 1);
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(help->picClose());
    EXPECT_EQ(close->role(), QAccessible::Button);
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("Закрыть вкладку «Справка»"));
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs().CurPanel(), 0);
    EXPECT_EQ(tabs().Paneli(1), 1);

    // Every dialog: every control named, every control reached by Tab.
    QStringList opened;
    auto check = [&](QWidget* d) {
        opened << d->objectName();
        expectNamedAndReachable(d);
        static_cast<QDialog*>(d)->reject();
    };
    whenModal<frmZagruzka>(QStringLiteral("frmZagruzka"), [&](frmZagruzka* d) {
        EXPECT_EQ(nameOf(named(d, "txtUrl")), QStringLiteral("Адрес прайс-листа"));
        check(d);
    });
    form->ShowZagruzka();
    state.TekstPoiska = QStringLiteral("диск");  // "Найти" is enabled
    whenModal<frmFound>(QStringLiteral("frmFound"), [&](frmFound* d) {
        EXPECT_EQ(nameOf(named(d, "selTypFound")), QStringLiteral("Где искать"));
        EXPECT_EQ(nameOf(named(d, "Text1")), QStringLiteral("Что искать"));
        check(d);
    });
    form->ShowFoundDialog();
    whenModal<frmLogin>(QStringLiteral("frmLogin"), [&](frmLogin* d) { check(d); });
    form->ShowLogin();
    whenModal<frmStyle>(QStringLiteral("frmStyle"), [&](frmStyle* d) { check(d); });
    form->ShowStyleChooser();
    whenModal<frmOprog>(QStringLiteral("frmOprog"), [&](frmOprog* d) {
        // The site link is a link for screen readers and a stop of the Tab key;
        // Enter still means OK until the link has the focus.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(d->Label1)->role(), QAccessible::Link);
        EXPECT_EQ(d->focusWidget(), d->OK);
        check(d);
    });
    form->ShowAbout();
    EXPECT_EQ(opened,
              (QStringList{QStringLiteral("frmZagruzka"), QStringLiteral("frmFound"), QStringLiteral("frmLogin"),
                           QStringLiteral("frmStyle"), QStringLiteral("frmOprog")}));

    // Enter on the focused site link opens the site's tab, as a click does.
    whenModal<frmOprog>(QStringLiteral("frmOprog"), [](frmOprog* d) {
        QTest::keyClick(d->OK, Qt::Key_Tab);
        ASSERT_EQ(d->focusWidget(), d->Label1);
        QTest::keyClick(d->Label1, Qt::Key_Return);
    });
    form->ShowAbout();
    EXPECT_EQ(tabs().CurPanel(), 2);
    EXPECT_EQ(control<usrPanel>(form.get(), QStringLiteral("usrPanel2"))->toolTip(), frmOprog::SiteCaption);
}

TEST_F(DesktopTest, EveryVeltraControlIsNamedForWhatItChooses) {
    editor = veltra::Main(es, folder.app);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    veltra::usrFont& panel = *named<veltra::usrFont>(editor.get(), "usrFont1");
    auto* preview = named<BrowserView>(editor.get(), "Browser");
    // "Страница №1" / "Текст": the colour list and both link colour lists show.
    panel.lstRazdely->setCurrentIndex(1);
    Q_EMIT panel.lstRazdely->activated(1);
    ASSERT_TRUE(panel.lstColorLink->isVisibleTo(editor.get()));
    ASSERT_TRUE(panel.txtColor->isVisibleTo(editor.get()));
    EXPECT_EQ(unnamed(editor.get()), QStringList());

    // The lists say what they choose, not their value ("18"); the colour
    // buttons say which colour they pick.
    const QList<std::pair<QWidget*, QString>> names = {
        {panel.lstFonts, QStringLiteral("Шрифт")},
        {panel.lstFonts->lineEdit(), QStringLiteral("Шрифт")},
        {panel.TSize, QStringLiteral("Размер шрифта")},
        {panel.txtColor, QStringLiteral("Цвет текста")},
        {panel.lstColorLink, QStringLiteral("Цвет ссылок")},
        {panel.lstColorLinkM, QStringLiteral("Цвет ссылок под курсором мыши")},
        {panel.kFontColor, QStringLiteral("Выбрать цвет текста")},
        {panel.kColorLink, QStringLiteral("Выбрать цвет ссылок")},
        {panel.kColorLinkM, QStringLiteral("Выбрать цвет ссылок под курсором мыши")},
        {preview, QStringLiteral("Образец страницы")},
        {preview->webView(), QStringLiteral("Образец страницы")},
    };
    for (const auto& [widget, name] : names) EXPECT_EQ(nameOf(widget), name) << widget->objectName().toStdString();
    EXPECT_EQ(descriptionOf(panel.kFontColor), QStringLiteral("Выбрать цвет"));
    // Visible captions are untouched.
    EXPECT_EQ(panel.TSize->currentText(), QStringLiteral("12"));
    EXPECT_EQ(panel.kFontColor->text(), QString());

    // The panel's close box and the box that brings it back are buttons a screen reader presses.
    QAccessibleInterface* hide = QAccessible::queryAccessibleInterface(panel.picClose);
    EXPECT_EQ(hide->role(), QAccessible::Button);
    EXPECT_EQ(hide->text(QAccessible::Name), QStringLiteral("Скрыть панель"));
    hide->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(panel.isVisible());
    QAccessibleInterface* show = QAccessible::queryAccessibleInterface(named(editor.get(), "picShowFont"));
    EXPECT_EQ(show->text(QAccessible::Name), QStringLiteral("Показать панель"));
    EXPECT_EQ(unnamed(editor.get()), QStringList());
    show->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(panel.isVisible());
}

TEST(DesktopEntries, MatchTheRunningProgramsAndOneAnother) {
    const QString applicationName = QCoreApplication::applicationName();
    struct Program {
        QString id;
        QString binary;
        QString windowName;  // what the window shows and the menu must show too, when it is a name
    };
    const QList<Program> programs = {{desktop::ViewerEntryId, QStringLiteral("katalog-orvex"), product::ViewerTitle},
                                     {desktop::EditorEntryId, QStringLiteral("veltra"), QString()}};
    for (const Program& p : programs) {
        SCOPED_TRACE(p.id.toStdString());
        // The desktop file name and the window class are the entry's id.
        desktop::Identify(p.id);
        EXPECT_EQ(QGuiApplication::desktopFileName(), p.id);
        EXPECT_EQ(QCoreApplication::applicationName(), p.id);

        const auto entry = desktopEntry(p.id);
        ASSERT_FALSE(entry.isEmpty());
        EXPECT_EQ(entry.value(QStringLiteral("StartupWMClass")), p.id);
        EXPECT_EQ(entry.value(QStringLiteral("Icon")), p.id);
        EXPECT_EQ(entry.value(QStringLiteral("Exec")), p.binary);

        // One name in the menu (in every language), the AppStream data and on the window.
        const QString xml = appStream(p.id);
        EXPECT_EQ(allMatches(xml, QStringLiteral("<id>([^<]*)</id>")), QStringList{p.id});
        EXPECT_EQ(allMatches(xml, QStringLiteral("<launchable type=\"desktop-id\">([^<]*)</launchable>")),
                  QStringList{p.id + QStringLiteral(".desktop")});
        const QString name = entry.value(QStringLiteral("Name"));
        EXPECT_EQ(allMatches(xml, QStringLiteral("<name(?: xml:lang=\"[^\"]*\")?>([^<]*)</name>")), QStringList{name});
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key().startsWith(QStringLiteral("Name["))) {
                EXPECT_EQ(it.value(), name) << it.key().toStdString();
            }
        }
        if (!p.windowName.isEmpty()) {
            EXPECT_EQ(name, p.windowName);
        }

        // The About window's version and site are the AppStream data's.
        EXPECT_EQ(allMatches(xml, QStringLiteral("<release version=\"([^\"]*)\"")).value(0),
                  QStringLiteral(KATALOG_VERSION));
        const QString homepage = allMatches(xml, QStringLiteral("<url type=\"homepage\">([^<]*)</url>")).value(0);
        EXPECT_EQ(QUrl(homepage).host(), QUrl(frmOprog::SiteAddress).host());
        EXPECT_TRUE(frmOprog::Author.contains(allMatches(xml, QStringLiteral("<developer_name>([^<]*)<")).value(0)));
    }
    // The viewer's About window shows that version.
    frmOprog about(nullptr);
    QStringList texts;
    for (auto* label : about.findChildren<QLabel*>(QStringLiteral("Label2"))) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Версия: v" KATALOG_VERSION))) << texts.join('|').toStdString();
    // The window shows the name the menu shows.
    ViewerState state;
    frmForma window(state);
    EXPECT_EQ(window.windowTitle(), desktopEntry(desktop::ViewerEntryId).value(QStringLiteral("Name")));
    QCoreApplication::setApplicationName(applicationName);
}
