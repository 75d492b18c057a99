#pragma once
// Veltra's main window: the preview fills the client area; the element panel
// and the box that brings it back lie over its right side. One menu, "Файл".

#include "editor/EditorState.h"

#include <QMainWindow>

class BrowserView;
class QAction;
class QMenu;

namespace veltra {

class Picture;
class usrFont;

class frmForma : public QMainWindow {
    Q_OBJECT
public:
    explicit frmForma(EditorState& state, QWidget* parent = nullptr);
    ~frmForma() override;

    EditorState& state() { return state_; }

    // A new style with the default values, shown in the panel and the preview.
    void NewStyle();
    // Hides the panel; the small box at the top right brings it back.
    void CloseUsrFont();
    // Rebuilds the current element's rule body and shows its sample page.
    void ShowHTML();

    // Files.
    void SaveStyle(const QString& path);
    void SaveStyleAs();
    void OpenDialog();
    void OpenStyle(const QString& path);
    // The save (save true) or open dialog starting in PathStyle; the chosen full
    // path, or empty when cancelled. filter is one "Name (*.ext)" entry.
    QString apiOpenSave(bool save, const QString& name, const QString& filter);

    // Places the preview, the panel and the box for the client area's size.
    void ResizeForma();

    // Appends a font name to the panel's font list.
    void AddFont(const QString& name);

    // The last status text of the preview: the link under the pointer.
    const QString& LastStatusText() const { return lastStatusText_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void Browser_StatusTextChange(const QString& text);
    void Browser_BeforeNavigate(const QString& url, bool* cancel);

    EditorState& state_;
    QString lastStatusText_;

    // The controls, each named after itself (objectName).
    QWidget* client_ = nullptr;
    BrowserView* Browser = nullptr;
    usrFont* usrFont1 = nullptr;
    Picture* picShowFont = nullptr;
    QMenu* mFile = nullptr;
    QAction* mFileNew = nullptr;
    QAction* mFileOpen = nullptr;
    QAction* mFileSave = nullptr;
    QAction* mFileSaveAs = nullptr;
    QAction* mFileSep1 = nullptr;
    QAction* mFileExit = nullptr;
};

// The filter of the style dialogs.
inline const QString StyleFilter = QStringLiteral("Стиль (*.stl)");

}  // namespace veltra
