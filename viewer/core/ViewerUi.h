#pragma once
// What the engine needs of the viewer's window: the catalogue engine (import,
// section loading, search) shows its progress and results only through this
// interface, which the main window implements and tests replace with a
// recording fake.

#include <QString>
#include <QtGlobal>
#include <functional>

class ViewerUi {
public:
    enum class Icon { Critical, Information };

    virtual ~ViewerUi() = default;

    // Writes a whole page into the catalogue tab (MainBrowser.WriteBrowser).
    virtual void WriteBrowser(const QString& html) = 0;
    // Writes a progress page ("Загрузка...", "Поиск...", "Обработка базы
    // данных..."): the same write, but the work that follows does not wait
    // for the page to load.
    virtual void WriteProgress(const QString& html) { WriteBrowser(html); }
    // Brings a tab to the front (ActivePanel).
    virtual void ActivePanel(int index) = 0;
    // Lets pending window events run.
    virtual void DoEvents() = 0;
    // A modal message box titled "Diskaria" with an OK button.
    virtual void Message(const QString& text, Icon icon) = 0;
    // The page builders that end the long operations.
    virtual void ShowRazdel() = 0;
    virtual void ShowTovary() = 0;
    virtual void ShowFound() = 0;
    // Enables or disables the menu item "Список найденного".
    virtual void EnableFoundShow(bool enabled) = 0;

    // Work that reads this many bytes or more is long: its progress page has
    // time to reach the screen before the work ends.
    static constexpr qint64 LongWorkBytes = qint64(96) << 20;
    // For work that is long whatever it reads (the import).
    static constexpr qint64 AlwaysLong = -1;

    // Runs a piece of engine work (an import, a section load, a search) that
    // reads about `bytes` bytes, through the ui it is handed. The window runs
    // long work off its own thread, so that the progress page is painted
    // while it runs, and holds the user's input until it ends; short work runs
    // at once. Here: at once, through this ui.
    virtual void RunWork(qint64 bytes, const std::function<void(ViewerUi&)>& work) {
        Q_UNUSED(bytes);
        work(*this);
    }
};
