#pragma once
// The About window: who makes the program, how to reach them, its version and
// dates, a small flag, and a link to the makers' site that opens in a tab.

#include "viewer/dialogs/DialogStyle.h"

class QLabel;
class QPushButton;
class QWidget;

class frmOprog : public dialogs::KatalogDialog {
    Q_OBJECT
public:
    explicit frmOprog(QWidget* parent);

    static const QString Author;
    static const QString EMail;
    static const QString SiteCaption;
    static const QString SiteAddress;

    QLabel* Label1 = nullptr;  // the link to the site; its address is in the "tag" property
    QLabel* Picture1 = nullptr;
    QWidget* Line1 = nullptr;
    QWidget* Line2 = nullptr;
    QPushButton* OK = nullptr;

Q_SIGNALS:
    // The site link was clicked: a tab with this title at this address.
    void NewPanelRequested(const QString& title, const QString& address);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Label1_Click();
};
