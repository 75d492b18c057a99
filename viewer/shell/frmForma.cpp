#include "frmForma.h"

#include "BrowserView.h"
#include "Seams.h"
#include "usrPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QResizeEvent>

// The strips' start page: the search provider's custom-search page.
const QString frmForma::StartAddress = QStringLiteral(
    "https://www.google.com/custom?q=&sa.x=0&sa.y=0&safe=active&client=pub-orvex&forid=1&channel=katalog"
    "&ie=windows-1251&oe=windows-1251&hl=ru&cof=GALT%3A%23008000%3BLH%3A30%3BLW%3A100%3BL%3A%3BAH%3Acenter");
// The advertisement page lies on the search provider's server as well: its
// successful load is what tells the catalogue that the user is online.
const QString frmForma::DefaultReklamaURL = QStringLiteral("https://www.google.com/search?q=CD+DVD&hl=ru");

frmForma::frmForma(ViewerState& state, QWidget* parent)
    : QMainWindow(parent), MainBrowser(state), ReklamaURL(DefaultReklamaURL), state_(state) {
    setObjectName(QStringLiteral("frmForma"));
    setWindowTitle(QStringLiteral("Diskaria"));
    resize(800, 600);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    client_->installEventFilter(this);

    buildMenus();

    // Tab 0, the catalogue tab, is part of the window's design.
    usrPanels.append(createHeader(0));
    WebReklama.append(createView(0, true));
    WebBrowser1.append(createView(0, false));
    WebReklama[0]->show();

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(10000);
    connect(&Timer1, &QTimer::timeout, this, &frmForma::Timer1_Timer);
    Timer1.start();

    WebReklama[0]->Navigate(StartAddress);
}

frmForma::~frmForma() = default;

void frmForma::buildMenus() {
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

    QMenu* menu = menuBar()->addMenu(QStringLiteral("Меню"));
    Menu = menu->menuAction();
    Menu->setObjectName(QStringLiteral("Menu"));
    MenuNewZagruzka = action(menu, "MenuNewZagruzka", QStringLiteral("Обновить каталог"), QKeySequence(Qt::Key_F6),
                             &frmForma::ShowZagruzka);
    MenuClose = action(menu, "MenuClose", QStringLiteral("Закрыть страницу"),
                       QKeySequence(Qt::CTRL | Qt::Key_F4), nullptr);
    connect(MenuClose, &QAction::triggered, this, [this] {
        if (state_.CurPanel >= 1) UnloadPanel(state_.CurPanel);
    });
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
        if (state_.ShownPage != PageFound) ShowFound();
    });
    MenuFoundShow->setEnabled(false);
    menu->addSeparator()->setObjectName(QStringLiteral("MenuSep2"));
    MenuExit = action(menu, "MenuExit", QStringLiteral("Выход"), {}, nullptr);
    connect(MenuExit, &QAction::triggered, this, &QWidget::close);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    Help = help->menuAction();
    Help->setObjectName(QStringLiteral("Help"));
    HelpCallHelp = action(help, "HelpCallHelp", QStringLiteral("Вызов справки"), QKeySequence(Qt::Key_F1), nullptr);
    connect(HelpCallHelp, &QAction::triggered, this,
            [this] { NewPanel(QStringLiteral("Справка"), state_.AppPath + QStringLiteral("Справка.htm")); });
    HelpOprog = action(help, "HelpOprog", QStringLiteral("О программе"), {}, &frmForma::ShowAbout);

    // Menu shortcuts must work while a page view has the focus.
    for (QAction* a : findChildren<QAction*>()) addAction(a);
}

usrPanel* frmForma::createHeader(int index) {
    auto* header = new usrPanel(client_);
    header->setObjectName(QStringLiteral("usrPanel%1").arg(index));
    header->MeIndex = index;
    connect(header, &usrPanel::ActivateRequested, this, &frmForma::ActivePanel);
    connect(header, &usrPanel::CloseRequested, this, &frmForma::UnloadPanel);
    if (index > 0 && !usrPanels.isEmpty() && usrPanels[0]) header->setGeometry(usrPanels[0]->geometry());
    return header;
}

BrowserView* frmForma::createView(int index, bool strip) {
    auto* view = new BrowserView(client_);
    view->setObjectName(QStringLiteral("%1%2").arg(strip ? QStringLiteral("WebReklama") : QStringLiteral("WebBrowser1")).arg(index));
    view->hide();
    // A new element takes over the position and size of element 0.
    const auto& zero = strip ? WebReklama : WebBrowser1;
    if (index > 0 && !zero.isEmpty() && zero[0]) view->setGeometry(zero[0]->geometry());
    if (strip) {
        view->SetReportLoads(true);
        view->SetSilent(true);
        connect(view, &BrowserView::StatusTextChange, this,
                [this, index](const QString& text) { WebReklama_StatusTextChange(index, text); });
    } else {
        connect(view, &BrowserView::StatusTextChange, this,
                [this, index](const QString& text) { WebBrowser1_StatusTextChange(index, text); });
        connect(view, &BrowserView::BeforeNavigate, this,
                [this, index](const QString& url, bool* cancel) { WebBrowser1_BeforeNavigate2(index, url, cancel); });
    }
    return view;
}

void frmForma::WriteBrowser(const QString& html) { MainBrowser.WriteBrowser(html); }

void frmForma::DoEvents() { QApplication::processEvents(); }

void frmForma::Message(const QString& text, Icon icon) {
    seams::message(this, QStringLiteral("Diskaria"), text,
                   icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::Information);
}

void frmForma::EnableFoundShow(bool enabled) { MenuFoundShow->setEnabled(enabled); }

bool frmForma::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        // Form_Resize: a minimised window keeps its layout.
        if (!isMinimized()) ResizeForma();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmForma::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Restoring a minimised window keeps its size, so no resize arrives; the
    // layout is applied again all the same, as after any other resize.
    if (event->type() == QEvent::WindowStateChange &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) && !isMinimized())
        ResizeForma();
}

void frmForma::closeEvent(QCloseEvent* event) {
    // Form_QueryUnload: closing is never refused; the style in use is saved.
    SaveINI();
    event->accept();
}

void frmForma::WebReklama_StatusTextChange(int index, const QString& text) {
    if (index == 0 && text.contains(QLatin1String("google"))) Timer1.stop();
}

void frmForma::Timer1_Timer() {
    if (!LastStatusText.isEmpty() && WebReklama.value(0)) WebReklama[0]->Navigate(LastStatusText);
}
