// The viewer's dialogs, opened from the menus and the page links. Each is
// modal over the main window, created for its opening and destroyed after.

#include "viewer/shell/frmForma.h"

#include "common/Logging.h"
#include "viewer/dialogs/frmFound.h"
#include "viewer/dialogs/frmLogin.h"
#include "viewer/dialogs/frmOprog.h"
#include "viewer/style/frmStyle.h"
#include "viewer/dialogs/frmZagruzka.h"

#include <exception>

void frmForma::ShowZagruzka() {
    frmZagruzka dialog(state_, *this, this);
    connect(&dialog, &frmZagruzka::OpURLRequested, this, &frmForma::OpURL);
    dialog.exec();
    // An import may have brought the first goods (or taken the last ones).
    MenuFound->setEnabled(state_.KolDiskov > 0);
}

void frmForma::ShowFoundDialog() {
    frmFound dialog(state_, *this, this);
    dialog.exec();
}

void frmForma::ShowLogin() {
    frmLogin dialog(state_, this);
    dialog.exec();
}

void frmForma::ShowStyleChooser() {
    // Whatever goes wrong while the chooser opens, the main window carries on.
    try {
        frmStyle dialog(state_, this);
        connect(&dialog, &frmStyle::OpenStyleRequested, this, &frmForma::OpenStyle);
        if (!dialog.Form_Load()) return;
        dialog.exec();
    } catch (const std::exception& e) {
        qCWarning(lcKatalog) << "style chooser not shown:" << e.what();
    } catch (...) {
        qCWarning(lcKatalog) << "style chooser not shown";
    }
}

void frmForma::ShowAbout() {
    frmOprog dialog(this);
    connect(&dialog, &frmOprog::NewPanelRequested, this, &frmForma::NewPanel);
    dialog.exec();
}
