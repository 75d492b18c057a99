/*
 * Builds the main window: the tab set as the client area, two menus, the catalogue tab and a
 * repeating timer, then asks for the catalogue strip's start address. The ViewerUi methods mostly
 * forward either to the tab set or to MainBrowser, the page writer, which shares the same viewer
 * state. The catalogue strip is created late. Until ReleaseStrip0 builds it, NavigateStrip0 keeps
 * only the last address asked for. Timer1 runs from construction until the strip reports a status
 * text containing "google". While it runs, VyborOtveta refuses section links.
 */
#include "viewer/shell/frmForma.h"

#include "webview/BrowserView.h"
#include "common/Product.h"
#include "desktop/Accessible.h"
#include "desktop/WindowFit.h"
#include "seams/Seams.h"
#include "viewer/tabs/TabSet.h"
#include "viewer/tabs/usrPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>

// The strips' start page: the search provider's custom-search page.
const QString frmForma::StartAddress = QStringLiteral(
    "https://www.google.com/custom?q=&sa.x=0&sa.y=0&safe=active&client=pub-orvex&forid=1&channel=katalog"
    "&ie=windows-1251&oe=windows-1251&hl=ru&cof=GALT%3A%23008000%3BLH%3A30%3BLW%3A100%3BL%3A%3BAH%3Acenter");
// The advertisement page lies on the search provider's server as well: its
// successful load is what tells the catalogue that the user is online.
const QString frmForma::DefaultReklamaURL = QStringLiteral("https://www.google.com/search?q=CD+DVD&hl=ru");

// MainBrowser is given the same state as the window, so its Writing flag is the one the navigation
// guard reads.
frmForma::frmForma(ViewerState& state, QWidget* parent)
    : QMainWindow(parent), state_(state), MainBrowser(state) {
    setObjectName(QStringLiteral("frmForma"));
    setWindowTitle(product::ViewerTitle);
    resize(800, 600);
    // Smaller, and the page view under the header rows and the strip would vanish.
    setMinimumSize(desktop::MinimumMainWindowSize);

    // The tab set is the client area.
    tabs_ = new TabSet(this);
    setCentralWidget(tabs_);
    // This lets eventFilter see the tab set's resizes, which re-apply the tab layout.
    tabs_->installEventFilter(this);

    // Menus must exist before the connections below, because the ActivePanelChanged handler writes
    // to MenuClose.
    buildMenus();

    tabs_->ReklamaURL = DefaultReklamaURL;
    connect(tabs_, &TabSet::ViewStatusTextChange, this, &frmForma::WebBrowser1_StatusTextChange);
    connect(tabs_, &TabSet::ViewBeforeNavigate, this, &frmForma::WebBrowser1_BeforeNavigate2);
    connect(tabs_, &TabSet::StripStatusTextChange, this, &frmForma::WebReklama_StatusTextChange);
    // Index 0 is the catalogue tab. Page closing is offered only for the tabs opened after it.
    connect(tabs_, &TabSet::ActivePanelChanged, this, [this](int index) { MenuClose->setEnabled(index > 0); });
    tabs_->CreateCatalogueTab();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Every 10 s Timer1_Timer resends the strip. This goes on until WebReklama_StatusTextChange
    // stops the timer.
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &frmForma::Timer1_Timer);
    Timer1->start();

    // If the catalogue strip does not exist yet, this address is only held. ReleaseStrip0 sends
    // it, or a later NavigateStrip0 replaces it.
    NavigateStrip0(StartAddress);
}

void frmForma::NavigateStrip0(const QString& address) {
    if (BrowserView* strip = tabs_->strip(0))
        strip->Navigate(address);
    else
        heldStrip0Address_ = address;  // start-up: the strip comes with the first page
}

// Once the strip exists, any further call returns at once. The exchange empties the held address,
// so it is sent only one time.
void frmForma::ReleaseStrip0() {
    if (tabs_->strip(0)) return;
    tabs_->CreateCatalogueStrip();
    if (!heldStrip0Address_.isEmpty()) NavigateStrip0(std::exchange(heldStrip0Address_, QString()));
}

frmForma::~frmForma() = default;

void frmForma::buildMenus() {
    // The shortcut works anywhere in the window. A null slot means the caller connects the action
    // itself, as MenuClose, MenuFoundShow, MenuExit and HelpCallHelp do.
    auto action = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                         void (frmForma::*slot)()) {
        auto* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (slot) connect(a, &QAction::triggered, this, slot);
        return a;
    };

    desktop::Name(menuBar(), QStringLiteral("Главное меню"));
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Меню"));
    Menu = menu->menuAction();
    Menu->setObjectName(QStringLiteral("Menu"));
    MenuNewZagruzka = action(menu, "MenuNewZagruzka", QStringLiteral("Обновить каталог"), QKeySequence(Qt::Key_F6),
                             &frmForma::ShowZagruzka);
    MenuClose = action(menu, "MenuClose", QStringLiteral("Закрыть страницу"),
                       QKeySequence(Qt::CTRL | Qt::Key_F4), nullptr);
    // The test skips index 0, so the catalogue tab can never be closed from the menu.
    connect(MenuClose, &QAction::triggered, this, [this] {
        if (tabs_->CurPanel() >= 1) tabs_->UnloadPanel(tabs_->CurPanel());
    });
    // It stays off until ActivePanelChanged reports a tab other than the catalogue.
    MenuClose->setEnabled(false);
    MenuStyle = action(menu, "MenuStyle", QStringLiteral("Выбор стиля"), QKeySequence(Qt::Key_F7),
                       &frmForma::ShowStyleChooser);
    MenuLogin = action(menu, "MenuLogin", QStringLiteral("Изменить ID партнёра"), QKeySequence(Qt::Key_F8),
                       &frmForma::ShowLogin);
    menu->addSeparator()->setObjectName(QStringLiteral("MenuSep"));
    MenuFound = action(menu, "MenuFound", QStringLiteral("Поиск"), QKeySequence(Qt::Key_F3),
                       &frmForma::ShowFoundDialog);
    MenuFoundShow = action(menu, "MenuFoundShow", QStringLiteral("Список найденного"), QKeySequence(Qt::Key_F4),
                           nullptr);
    connect(MenuFoundShow, &QAction::triggered, this, [this] {
        // If the found list is already the shown page, it is not rewritten.
        if (state_.ShownPage != PageFound) ShowFound();
    });
    // It stays disabled until the engine calls EnableFoundShow.
    MenuFoundShow->setEnabled(false);
    menu->addSeparator()->setObjectName(QStringLiteral("MenuSep2"));
    MenuExit = action(menu, "MenuExit", QStringLiteral("Выход"), {}, nullptr);
    connect(MenuExit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    Help = help->menuAction();
    Help->setObjectName(QStringLiteral("Help"));
    HelpCallHelp = action(help, "HelpCallHelp", QStringLiteral("Вызов справки"), QKeySequence(Qt::Key_F1), nullptr);
    // The help file opens in a new tab, from the application folder.
    connect(HelpCallHelp, &QAction::triggered, this,
            [this] { NewPanel(QStringLiteral("Справка"), state_.AppPath + product::HelpFile); });
    HelpOprog = action(help, "HelpOprog", QStringLiteral("О программе"), {}, &frmForma::ShowAbout);

    // Menu shortcuts must work while a page view has the focus.
    for (QAction* a : findChildren<QAction*>()) addAction(a);
}

void frmForma::ActivePanel(int index) { tabs_->ActivePanel(index); }

void frmForma::NewPanel(const QString& title, const QString& address) { tabs_->NewPanel(title, address); }

void frmForma::UnloadPanel(int index) { tabs_->UnloadPanel(index); }

QString frmForma::ReklamaURL() const { return tabs_->ReklamaURL; }

void frmForma::SetReklamaURL(const QString& address) { tabs_->ReklamaURL = address; }

void frmForma::WriteBrowser(const QString& html) { MainBrowser.WriteBrowser(html); }

void frmForma::WriteProgress(const QString& html) { MainBrowser.WriteProgress(html); }

void frmForma::DoEvents() { QApplication::processEvents(); }

void frmForma::Message(const QString& text, Icon icon) {
    // Icon::Critical gives a critical box. Every other icon value gives an information box.
    seams::message(this, product::ViewerTitle, text,
                   icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::Information);
}

void frmForma::EnableFoundShow(bool enabled) { MenuFoundShow->setEnabled(enabled); }

bool frmForma::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the tab set are handled here. Every event is then passed on to the base
    // filter, so nothing is swallowed.
    if (watched == tabs_ && event->type() == QEvent::Resize) {
        // Form_Resize: a minimised window keeps its layout.
        if (!isMinimized()) tabs_->ResizeForma();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmForma::changeEvent(QEvent* event) {
    // The base class runs first, so isMinimized() below already reports the new state.
    QMainWindow::changeEvent(event);
    // Restoring a minimised window keeps its size, so no resize arrives; the
    // layout is applied again all the same, as after any other resize.
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) && !isMinimized())
        tabs_->ResizeForma();
}

void frmForma::closeEvent(QCloseEvent* event) {
    // Form_QueryUnload: closing is never refused; the style in use is saved.
    SaveINI();
    // Because the event is always accepted, SaveINI runs on every close.
    event->accept();
}

void frmForma::WebReklama_StatusTextChange(int index, const QString& text) {
    // Only the catalogue strip (index 0) counts. Once its status text names the search provider,
    // the timer stops, and VyborOtveta accepts section links again.
    if (index == 0 && text.contains(QLatin1String("google"))) Timer1->stop();
}

void frmForma::Timer1_Timer() {
    // Nothing is sent while the catalogue view has no status text. WebBrowser1_BeforeNavigate2
    // clears it before running each command.
    if (!lastStatusText_.isEmpty()) NavigateStrip0(lastStatusText_);
}
