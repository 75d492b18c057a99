#pragma once
// The viewer's main window: the tab header row, and for each tab an
// advertisement strip above a page view; two menus. It is also the window the
// catalogue engine shows its pages and messages through.

#include "ViewerState.h"
#include "ViewerUi.h"
#include "clsBrowser.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <memory>

class BrowserView;
class usrPanel;

class frmForma : public QMainWindow, public ViewerUi {
    Q_OBJECT
public:
    explicit frmForma(ViewerState& state, QWidget* parent = nullptr);
    ~frmForma() override;

    ViewerState& state() { return state_; }

    // --- ViewerUi: what the engine and the page builders write through.
    void WriteBrowser(const QString& html) override;
    void ActivePanel(int index) override;
    void DoEvents() override;
    void Message(const QString& text, Icon icon) override;
    void ShowRazdel() override;
    void ShowTovary() override;
    void ShowFound() override;
    void EnableFoundShow(bool enabled) override;

    // --- Pages and link commands.
    void Partner();
    void ReShow();
    void VyborOtveta(const QString& text);
    void OpURL(const QString& address);

    // --- Tabs and layout.
    void NewPanel(const QString& title, const QString& address);
    void UnloadPanel(int index);
    void ResizeForma();
    void SizePanel();

    // --- Style and settings.
    void OpenStyle(const QString& name);
    void SaveINI();

    // --- Dialogs, opened from menus and page links.
    void ShowZagruzka();
    void ShowFoundDialog();
    void ShowLogin();
    void ShowStyleChooser();
    void ShowAbout();

    // Controls, by tab index; closed tabs hold null.
    QVector<QPointer<usrPanel>> usrPanels;
    QVector<QPointer<BrowserView>> WebReklama;
    QVector<QPointer<BrowserView>> WebBrowser1;

    clsBrowser MainBrowser;
    QTimer Timer1;
    QString LastStatusText;
    qint32 ShirinaFormy = 0;
    // The advertisement page every strip is sent to.
    QString ReklamaURL;
    // The start address of the catalogue tab's strip.
    static const QString StartAddress;
    static const QString DefaultReklamaURL;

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

    QWidget* client() const { return client_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildMenus();
    void WebBrowser1_StatusTextChange(int index, const QString& text);
    void WebBrowser1_BeforeNavigate2(int index, const QString& address, bool* cancel);
    void WebReklama_StatusTextChange(int index, const QString& text);
    void Timer1_Timer();
    BrowserView* createView(int index, bool strip);
    usrPanel* createHeader(int index);

    ViewerState& state_;
    QWidget* client_ = nullptr;
};
