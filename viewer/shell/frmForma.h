#pragma once
// The viewer's main window: the tab header row, and for each tab an
// advertisement strip above a page view (the tab set); two menus. It is also
// the window the catalogue engine shows its pages and messages through.
//
// Its controls are its own: tests and other code reach them by objectName
// ("MenuFound", "Timer1", "usrPanel1", "WebBrowser10", ...).

#include "viewer/core/ViewerState.h"
#include "viewer/core/ViewerUi.h"
#include "viewer/shell/clsBrowser.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QTimer;
class TabSet;

class frmForma : public QMainWindow, public ViewerUi {
    Q_OBJECT
public:
    explicit frmForma(ViewerState& state, QWidget* parent = nullptr);
    ~frmForma() override;

    ViewerState& state() { return state_; }

    // --- ViewerUi: what the engine and the page builders write through.
    void WriteBrowser(const QString& html) override;
    void WriteProgress(const QString& html) override;
    void ActivePanel(int index) override;
    void DoEvents() override;
    void Message(const QString& text, Icon icon) override;
    void ShowRazdel() override;
    void ShowTovary() override;
    void ShowFound() override;
    void EnableFoundShow(bool enabled) override;
    // Long work runs on a thread of its own, its calls of this window's
    // ViewerUi carried over to the window's thread; meanwhile the window
    // repaints, the user's input waits, and Writing is 1.
    void RunWork(qint64 bytes, const std::function<void(ViewerUi&)>& work) override;
    // True while long work runs.
    bool WorkRunning() const { return workRunning_ > 0; }

    // --- Pages and link commands.
    void Partner();
    void ReShow();
    void VyborOtveta(const QString& text);
    void OpURL(const QString& address);
    // The last status text of the catalogue view (a link address, or empty).
    const QString& LastStatusText() const { return lastStatusText_; }

    // --- Tabs.
    void NewPanel(const QString& title, const QString& address);
    void UnloadPanel(int index);

    // --- Style and settings.
    void OpenStyle(const QString& name);
    void SaveINI();

    // --- Dialogs, opened from menus and page links.
    void ShowZagruzka();
    void ShowFoundDialog();
    void ShowLogin();
    void ShowStyleChooser();
    void ShowAbout();

    // The advertisement page every strip is sent to.
    QString ReklamaURL() const;
    void SetReklamaURL(const QString& address);
    // The start address of the catalogue tab's strip.
    static const QString StartAddress;
    static const QString DefaultReklamaURL;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Start-up builds the window and attaches the catalogue view.
    friend std::unique_ptr<frmForma> Main(ViewerState& state, const QString& appPath);

    void buildMenus();
    void WebBrowser1_StatusTextChange(int index, const QString& text);
    void WebBrowser1_BeforeNavigate2(int index, const QString& address, bool* cancel);
    void WebReklama_StatusTextChange(int index, const QString& text);
    void Timer1_Timer();
    // Loads an address into the catalogue tab's strip. The strip is created
    // only once the first catalogue page is on screen (its engine process
    // would slow that page); until then the last address asked for is kept.
    void NavigateStrip0(const QString& address);
    void ReleaseStrip0();

    ViewerState& state_;
    clsBrowser MainBrowser;
    TabSet* tabs_ = nullptr;  // the client area
    QTimer* Timer1 = nullptr;
    QString lastStatusText_;
    QString heldStrip0Address_;  // the strip's address until the strip exists
    int workRunning_ = 0;

    QAction* Menu = nullptr;
    QAction* MenuNewZagruzka = nullptr;
    QAction* MenuClose = nullptr;
    QAction* MenuStyle = nullptr;
    QAction* MenuLogin = nullptr;
    QAction* MenuFound = nullptr;
    QAction* MenuFoundShow = nullptr;
    QAction* MenuExit = nullptr;
    QAction* Help = nullptr;
    QAction* HelpCallHelp = nullptr;
    QAction* HelpOprog = nullptr;
};
