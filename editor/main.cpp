// Veltra: the style editor of the catalogue viewer.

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
    veltra::EditorState state;
    // The same folder as the viewer's, so that a saved style appears in its chooser.
    auto form = veltra::Main(state, appdata::FilesFolder(veltra::ApplicationFolder()));
    return app.exec();
}
