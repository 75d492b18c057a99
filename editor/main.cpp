// Veltra: the style editor of the catalogue viewer.

#include "webview/BrowserView.h"
#include "appdata/DataFolder.h"
#include "common/Product.h"
#include "seams/Seams.h"
#include "desktop/Identity.h"
#include "editor/Main.h"
#include "seams/QtTranslation.h"
#include "editor/frmForma.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    BrowserView::prepareApplication();
    QApplication app(argc, argv);
    seams::installQtTranslation(app);
    // The menu entry's id, so that the desktop shows the window under its entry and icon.
    desktop::Identify(desktop::EditorEntryId);
    QIcon icon(QStringLiteral(":/icons/48x48/apps/") + desktop::EditorEntryId + QStringLiteral(".png"));
    icon.addFile(QStringLiteral(":/icons/256x256/apps/") + desktop::EditorEntryId + QStringLiteral(".png"));
    app.setWindowIcon(icon);
    // The same folder as the viewer's, so that a saved style appears in its chooser.
    const appdata::Place place = appdata::Settle(veltra::ApplicationFolder(), appdata::UserDataFolder());
    if (!place.notCreated.isEmpty())
        seams::message(nullptr, product::EditorTitle, appdata::NotCreatedMessage(place.notCreated), QMessageBox::Critical);
    veltra::EditorState state;
    auto form = veltra::Main(state, place.files);
    return app.exec();
}
