/*
 * The editor's main window. A browser fills the client area and shows the preview; the style panel
 * floats over its top-right corner, and a small picture brings the panel back after it is closed.
 * Resizes of the client area reach ResizeForma through an event filter. The File menu drives
 * NewStyle, OpenDialog and saving on the shared EditorState, and link clicks in the sample pages
 * are refused.
 */
#include "editor/frmForma.h"

#include "webview/BrowserView.h"
#include "desktop/Accessible.h"
#include "desktop/WindowFit.h"
#include "editor/Picture.h"
#include "editor/usrFont.h"

#include <QEvent>
#include <QMenuBar>

namespace veltra {

frmForma::frmForma(EditorState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
    setObjectName(QStringLiteral("frmForma"));
    setWindowTitle(Caption(QString()));
    // The starting size; Main then fits the window to the screen before showing it.
    resize(800, 560);
    setMinimumSize(desktop::MinimumMainWindowSize);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);
    // The filter catches the client's resizes, which ResizeForma needs to keep the panel at the
    // right edge.
    client_->installEventFilter(this);

    Browser = new BrowserView(client_);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->SetSilent(true);
    Browser->SetAccessibleName(QStringLiteral("Образец страницы"),
                               QStringLiteral("Страница каталога, оформленная редактируемым стилем"));
    connect(Browser, &BrowserView::StatusTextChange, this, &frmForma::Browser_StatusTextChange);
    connect(Browser, &BrowserView::BeforeNavigate, this, &frmForma::Browser_BeforeNavigate);

    usrFont1 = new usrFont(state_, *this, client_);
    usrFont1->setObjectName(QStringLiteral("usrFont1"));
    usrFont1->move(0, 2);
    // Raised because the browser, created earlier, would otherwise cover the panel and the
    // picture.
    usrFont1->raise();

    picShowFont = new Picture(ShowPanelDrawing(), client_);
    picShowFont->setObjectName(QStringLiteral("picShowFont"));
    picShowFont->setToolTip(QStringLiteral("Показать панель"));
    picShowFont->move(0, 2);
    // Hidden until CloseUsrFont hides the panel; the picture and the panel share the same top
    // offset.
    picShowFont->hide();
    picShowFont->raise();
    connect(picShowFont, &Picture::clicked, this, [this] {
        picShowFont->hide();
        usrFont1->show();
    });
    desktop::Name(picShowFont, picShowFont->toolTip(), QStringLiteral("Возвращает панель стиля"));
    // An assistive tool pressing the picture emits the same clicked signal as a mouse click.
    desktop::MakePressable(picShowFont, QAccessible::Button, [this] { Q_EMIT picShowFont->clicked(); });

    buildMenu();
    // Places the children once now, before any resize event arrives.
    ResizeForma();
}

frmForma::~frmForma() = default;

void frmForma::buildMenu() {
    desktop::Name(menuBar(), QStringLiteral("Главное меню"));
    mFile = menuBar()->addMenu(QStringLiteral("Файл"));
    mFile->setObjectName(QStringLiteral("mFile"));
    auto add = [this](const char* name, const QString& caption) {
        QAction* action = mFile->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    mFileNew = add("mFileNew", QStringLiteral("Создать"));
    mFileOpen = add("mFileOpen", QStringLiteral("Открыть"));
    mFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mFileSave = add("mFileSave", QStringLiteral("Сохранить"));
    mFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mFileSaveAs = add("mFileSaveAs", QStringLiteral("Сохранить как..."));
    mFileSep1 = mFile->addSeparator();
    mFileSep1->setObjectName(QStringLiteral("mFileSep1"));
    mFileExit = add("mFileExit", QStringLiteral("Выход"));

    connect(mFileNew, &QAction::triggered, this, [this] { NewStyle(); });
    connect(mFileOpen, &QAction::triggered, this, [this] { OpenDialog(); });
    connect(mFileSave, &QAction::triggered, this, [this] {
        // A style that was never saved has no path, so Save falls back to Save As.
        if (!state_.StylePath.isEmpty())
            SaveStyle(state_.StylePath);
        else
            SaveStyleAs();
    });
    connect(mFileSaveAs, &QAction::triggered, this, [this] { SaveStyleAs(); });
    connect(mFileExit, &QAction::triggered, this, [this] { close(); });
}

void frmForma::NewStyle() {
    SetNewStyleValues(state_);
    setWindowTitle(Caption(QString()));
    usrFont1->LoadStyle();
    ShowHTML();
    // StylePath is cleared last, because SetNewStyleValues does not touch it.
    state_.StylePath.clear();
}

void frmForma::CloseUsrFont() {
    usrFont1->hide();
    picShowFont->show();
}

void frmForma::ResizeForma() {
    // While the window is minimised, its client size is not used, so the positions from the last
    // normal size remain.
    if (isMinimized()) return;
    const int width = client_->width();
    // The panel's left edge sits 196 pixels from the client's right edge and the picture's 35
    // pixels, so an 800-pixel client puts them at 604 and 765.
    usrFont1->move(width - 196, usrFont1->y());
    picShowFont->move(width - 35, picShowFont->y());
    Browser->setGeometry(0, 0, width, client_->height());
}

bool frmForma::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) ResizeForma();
    return QMainWindow::eventFilter(watched, event);
}

void frmForma::AddFont(const QString& name) { usrFont1->AddFont(name); }

void frmForma::Browser_StatusTextChange(const QString& text) { lastStatusText_ = text; }

void frmForma::Browser_BeforeNavigate(const QString& url, bool* cancel) {
    // The sample pages' links lead nowhere: a click on one (its address is the
    // status text while the pointer rests on it) is refused. The program's own
    // loads of the preview never come here. The click's own address counts
    // too: the status text may arrive late on a busy machine.
    if (lastStatusText_.left(4) == QLatin1String("http") || url.left(4) == QLatin1String("http")) *cancel = true;
}

}  // namespace veltra
