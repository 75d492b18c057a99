// Katalog_orvex: the catalogue viewer.

#include "BrowserView.h"
#include "DataFolder.h"
#include "Main.h"
#include "QtTranslation.h"
#include "frmForma.h"

#include <QApplication>

int main(int argc, char** argv) {
    BrowserView::prepareApplication();
    QApplication app(argc, argv);
    seams::installQtTranslation(app);
    ViewerState state;
    // Installed, the files live in the user's data folder; portable, beside the program.
    auto form = Main(state, appdata::FilesFolder(ApplicationFolder()));
    return app.exec();
}
