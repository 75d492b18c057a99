#pragma once
// The search dialog: the text to look for, where to look, and which sections.
// It keeps nothing of its own: every choice goes straight into the viewer's
// search settings, so the next opening shows the last choices again.

#include "viewer/dialogs/DialogStyle.h"
#include "viewer/core/ViewerState.h"

#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ViewerUi;

class frmFound : public dialogs::KatalogDialog {
    Q_OBJECT
public:
    // The search reports through `ui`; the dialog is modal over `parent`.
    frmFound(ViewerState& state, ViewerUi& ui, QWidget* parent);

private:
    void Form_Load();
    void Text1_Change();
    void List1_Click();
    void kFound_Click();

    ViewerState& state_;
    ViewerUi& ui_;
    QVector<bool> marks_;  // the rows' marks as last seen, to tell which row a click changed
    bool filling_ = false;

    // The controls, each named after itself (objectName).
    QLabel* Label2 = nullptr;  // "Что искать:"
    QLineEdit* Text1 = nullptr;
    QLabel* Label3 = nullptr;  // "Где искать:"
    QComboBox* selTypFound = nullptr;
    QPushButton* kFound = nullptr;
    QPushButton* kNO = nullptr;
    QListWidget* List1 = nullptr;
};
