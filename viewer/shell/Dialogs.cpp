// The viewer's dialogs, opened from the menus and the page links.

#include "frmForma.h"

void frmForma::ShowZagruzka() {}
void frmForma::ShowFoundDialog() {}
void frmForma::ShowLogin() {}
void frmForma::ShowStyleChooser() {}
void frmForma::ShowAbout() {}
