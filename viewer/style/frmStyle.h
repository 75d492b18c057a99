#pragma once
// The style chooser: the style files of the folder "Стиль", one of which the
// user loads as the style in use.

#include "viewer/dialogs/DialogStyle.h"
#include "viewer/core/ViewerState.h"

class QListWidget;
class QPushButton;

class frmStyle : public dialogs::KatalogDialog {
    Q_OBJECT
public:
    frmStyle(ViewerState& state, QWidget* parent);

    // Lists the style folder. False, after telling the user, when it holds no
    // style file (or does not exist): the window is then not to be shown.
    bool Form_Load();

    // The style files of the folder, by name.
    static QStringList StyleFiles(const QString& folder);

    QListWidget* File1 = nullptr;
    QPushButton* kOpen = nullptr;
    QPushButton* NO = nullptr;

Q_SIGNALS:
    // The user chose a style file (its name in the folder "Стиль"); the
    // window is hidden by then and closes once the receiver returns.
    void OpenStyleRequested(const QString& name);

private:
    void Refresh();
    void kOpen_Click();

    ViewerState& state_;
};
