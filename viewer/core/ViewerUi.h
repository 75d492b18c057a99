#pragma once
// What the engine needs of the viewer's window: the catalogue engine (import,
// section loading, search) shows its progress and results only through this
// interface, which the main window implements and tests replace with a
// recording fake.

#include <QString>

class ViewerUi {
public:
    enum class Icon { Critical, Information };

    virtual ~ViewerUi() = default;

    // Writes a whole page into the catalogue tab (MainBrowser.WriteBrowser).
    virtual void WriteBrowser(const QString& html) = 0;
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
};
