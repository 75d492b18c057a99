// Veltra: the style editor of the catalogue viewer.

#include "BrowserView.h"
#include "Main.h"
#include "QtTranslation.h"
#include "frmForma.h"

#include <QApplication>

int main(int argc, char** argv) {
    BrowserView::prepareApplication();
    QApplication app(argc, argv);
    seams::installQtTranslation(app);
    veltra::EditorState state;
    auto form = veltra::Main(state, veltra::ApplicationFolder());
    return app.exec();
}
