#pragma once
// The tab set of the main window: tab 0 is the catalogue; every further tab
// shows one real address. A tab is a header, an advertisement strip and a page
// view sharing one index; indexes are never reused. The tab set owns those
// controls and lays them out in the window's client area; what the views
// report goes to the window through the signals below.

#include "viewer/core/ViewerState.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class BrowserView;
class QWidget;
class usrPanel;

class TabSet : public QObject {
    Q_OBJECT
public:
    TabSet(ViewerState& state, QWidget* client);

    // Creates tab 0: its header and its page view (hidden until attached).
    void CreateCatalogueTab();
    // Creates tab 0's strip, shown while tab 0 is active.
    void CreateCatalogueStrip();

    // Opens a tab titled `title` at `address`, or activates the open tab that
    // already carries that title.
    void NewPanel(const QString& title, const QString& address);
    void ActivePanel(int index);
    void UnloadPanel(int index);
    // Lays out the strips and views for the client area's size, then the headers.
    void ResizeForma();
    // Shares the header row among the open tabs.
    void SizePanel();

    // The controls of tab `index`; null when the tab is closed or never existed.
    usrPanel* header(int index) const;
    BrowserView* strip(int index) const;
    BrowserView* view(int index) const;

    // The advertisement page every new tab's strip loads.
    QString ReklamaURL;
    qint32 ShirinaFormy() const { return shirinaFormy_; }

Q_SIGNALS:
    // The page view of tab `index` reports the link under the pointer.
    void ViewStatusTextChange(int index, const QString& text);
    // The page view of tab `index` is about to follow a link; *cancel keeps the page.
    void ViewBeforeNavigate(int index, const QString& url, bool* cancel);
    // The strip of tab `index` reports a loaded page or resource.
    void StripStatusTextChange(int index, const QString& text);
    // Another tab came to the front.
    void ActivePanelChanged(int index);

private:
    usrPanel* createHeader(int index);
    BrowserView* createView(int index, bool strip);

    ViewerState& state_;
    QWidget* client_;
    qint32 shirinaFormy_ = 0;
    // By tab index; closed tabs hold null.
    QVector<QPointer<usrPanel>> usrPanels;
    QVector<QPointer<BrowserView>> WebReklama;
    QVector<QPointer<BrowserView>> WebBrowser1;
};
