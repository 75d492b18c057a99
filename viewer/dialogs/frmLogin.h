#pragma once
// The partner ID dialog: shows the ID in effect, takes digits only, puts the
// new ID into effect at once and stores it in "ID.txt" beside the program.

#include "viewer/dialogs/DialogStyle.h"
#include "viewer/core/ViewerState.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public dialogs::KatalogDialog {
    Q_OBJECT
public:
    frmLogin(ViewerState& state, QWidget* parent);

    // The character code a key press types, as the field's key filter sees
    // it: Ctrl with a letter gives that letter's control code (Ctrl+V is 22);
    // 0 when the key types nothing (Delete, the arrows).
    static int TypedCode(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OK_Click();

    ViewerState& state_;

    // The controls, each named after itself (objectName).
    QLabel* Label2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* kNO = nullptr;
};
