#pragma once
// The tab set of the main window, and the window's client area: tab 0 is the
// catalogue; every further tab shows one real address. A tab is a header, an
// advertisement strip and a page view sharing one index; indexes are never
// reused. The tab set makes those controls as its own children, lays them out
// and destroys them; it alone knows which tabs are open and which is active.
// What the views report goes to the window through the signals below.

#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class BrowserView;
class usrPanel;

class TabSet : public QWidget {
    Q_OBJECT
public:
    explicit TabSet(QWidget* parent = nullptr);

    // Creates tab 0: its header and its page view (hidden until attached).
    void CreateCatalogueTab();
    // Creates tab 0's strip, shown while tab 0 is active.
    void CreateCatalogueStrip();

    // Opens a tab titled `title` at `address`, or activates the open tab that
    // already carries that title.
    void NewPanel(const QString& title, const QString& address);
    // Brings an open tab to the front; any other index is ignored.
    void ActivePanel(int index);
    // Closes an open tab other than tab 0; tab 0 becomes active. A tab being
    // closed counts as closed at once, so a second close of it does nothing.
    void UnloadPanel(int index);
    // Lays out the strips and views for the client area's size, then the headers.
    void ResizeForma();
    // Shares the header row among the open tabs.
    void SizePanel();

    // The controls of tab `index`; null when the tab is closed or never existed.
    usrPanel* header(int index) const;
    BrowserView* strip(int index) const;
    BrowserView* view(int index) const;

    // The state of the set, read from the tabs themselves.
    bool IsOpen(int index) const;
    // 0 while tab `index` is open, 1 once it is closed (or was never opened).
    qint32 Paneli(int index) const { return IsOpen(index) ? 0 : 1; }
    // The highest tab index used so far.
    qint32 KolPanelej() const { return qint32(tabs_.size()) - 1; }
    // The open tabs besides tab 0.
    qint32 KolOtkrytyh() const;
    // The active tab; always an open one.
    qint32 CurPanel() const { return curPanel_; }
    // The client width the last layout used.
    qint32 ShirinaFormy() const { return shirinaFormy_; }

    // The advertisement page every new tab's strip loads.
    QString ReklamaURL;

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
    struct Tab {
        QPointer<usrPanel> header;
        QPointer<BrowserView> strip;
        QPointer<BrowserView> view;
        bool open = true;
    };

    usrPanel* createHeader(int index);
    BrowserView* createView(int index, bool strip);

    // By tab index; a closed tab keeps its entry, without controls.
    QVector<Tab> tabs_;
    qint32 curPanel_ = 0;
    qint32 shirinaFormy_ = 0;
};
