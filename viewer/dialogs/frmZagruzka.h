#pragma once
// The catalogue download and open dialog: step 1 fetches the shop's price list
// with the user's own web browser, step 2 opens the saved file and imports it.

#include "viewer/dialogs/DialogStyle.h"
#include "viewer/core/ViewerState.h"

class QLabel;
class QLineEdit;
class QPushButton;
class ViewerUi;

class frmZagruzka : public dialogs::KatalogDialog {
    Q_OBJECT
public:
    // The import reports through `ui`; the dialog is modal over `parent`.
    frmZagruzka(ViewerState& state, ViewerUi& ui, QWidget* parent);

    // The path the import opens: a last part without a dot among the path's
    // characters from the fourth on gets ".xml" appended.
    static QString WithExtension(const QString& path);

Q_SIGNALS:
    // Step 1: the price list's address, to be opened outside the program.
    void OpURLRequested(const QString& address);

private:
    void kLoad_Click();
    void kOpen_Click();

    ViewerState& state_;
    ViewerUi& ui_;

    // The controls, each named after itself (objectName).
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtUrl = nullptr;
    QPushButton* kLoad = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* kOpen = nullptr;
};
