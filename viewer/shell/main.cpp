// Katalog_orvex: the catalogue viewer.

#include "webview/BrowserView.h"
#include "appdata/DataFolder.h"
#include "common/Product.h"
#include "seams/Seams.h"
#include "desktop/Identity.h"
#include "viewer/shell/Main.h"
#include "seams/QtTranslation.h"
#include "viewer/shell/frmForma.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    BrowserView::prepareApplication();
    QApplication app(argc, argv);
    seams::installQtTranslation(app);
    // The menu entry's id, so that the desktop shows the window under its entry and icon.
    desktop::Identify(desktop::ViewerEntryId);
    QIcon icon(QStringLiteral(":/icons/48x48/apps/") + desktop::ViewerEntryId + QStringLiteral(".png"));
    icon.addFile(QStringLiteral(":/icons/256x256/apps/") + desktop::ViewerEntryId + QStringLiteral(".png"));
    app.setWindowIcon(icon);
    // Installed, the files live in the user's data folder; portable, beside the program.
    const appdata::Place place = appdata::Settle(ApplicationFolder(), appdata::UserDataFolder());
    if (!place.notCreated.isEmpty())
        seams::message(nullptr, product::ViewerTitle, appdata::NotCreatedMessage(place.notCreated), QMessageBox::Critical);
    ViewerState state;
    state.OpenFolder = place.openFolder;
    auto form = Main(state, place.files);
    return app.exec();
}
