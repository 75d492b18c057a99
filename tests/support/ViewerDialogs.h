#pragma once
// The controls of the viewer's dialogs, found by objectName on the dialog
// that is up, under the names the dialogs give them.

#include "tests/support/WindowControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace guitest {

// The download and open dialog, frmZagruzka.
struct ZagruzkaControls {
    explicit ZagruzkaControls(const QWidget* d)
        : Label1(named<QLabel>(d, "Label1")),
          Label3(named<QLabel>(d, "Label3")),
          txtUrl(named<QLineEdit>(d, "txtUrl")),
          kLoad(named<QPushButton>(d, "kLoad")),
          kOpen(named<QPushButton>(d, "kOpen")) {}
    QLabel* Label1;
    QLabel* Label3;
    QLineEdit* txtUrl;
    QPushButton* kLoad;
    QPushButton* kOpen;
};

// The search dialog, frmFound.
struct FoundControls {
    explicit FoundControls(const QWidget* d)
        : Text1(named<QLineEdit>(d, "Text1")),
          selTypFound(named<QComboBox>(d, "selTypFound")),
          kFound(named<QPushButton>(d, "kFound")),
          kNO(named<QPushButton>(d, "kNO")),
          List1(named<QListWidget>(d, "List1")) {}
    QLineEdit* Text1;
    QComboBox* selTypFound;
    QPushButton* kFound;
    QPushButton* kNO;
    QListWidget* List1;
};

// The partner ID dialog, frmLogin.
struct LoginControls {
    explicit LoginControls(const QWidget* d)
        : Text1(named<QLineEdit>(d, "Text1")), OK(named<QPushButton>(d, "OK")), kNO(named<QPushButton>(d, "kNO")) {}
    QLineEdit* Text1;
    QPushButton* OK;
    QPushButton* kNO;
};

}  // namespace guitest
