// Katalog_orvex: the catalogue viewer.

#include "BrowserView.h"
#include "Main.h"
#include "QtTranslation.h"
#include "frmForma.h"

#include <QApplication>

int main(int argc, char** argv) {
    BrowserView::prepareApplication();
    QApplication app(argc, argv);
    seams::installQtTranslation(app);
    ViewerState state;
    auto form = Main(state, ApplicationFolder());
    return app.exec();
}
