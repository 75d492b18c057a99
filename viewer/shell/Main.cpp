#include "viewer/shell/Main.h"

#include "webview/BrowserView.h"
#include "desktop/WindowFit.h"
#include "viewer/catalog/CatalogIndex.h"
#include "viewer/catalog/CatalogueCommit.h"
#include "viewer/core/StartupFiles.h"
#include "viewer/tabs/TabSet.h"
#include "viewer/shell/frmForma.h"
#include "viewer/tabs/usrPanel.h"

#include <QAction>
#include <QApplication>
#include <QDir>

QString ApplicationFolder() {
    return WithTrailingSeparator(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

std::unique_ptr<frmForma> Main(ViewerState& state, const QString& appPath) {
    // Steps 1 to 7: folders, partner ID, index, style name.
    state.AppPath = WithTrailingSeparator(appPath);
    QString catalogueProblem;
    const QString styleName = ReadStartupFiles(state, &catalogueProblem);

    // The style loader sets the caption of the style menu item, so the window
    // exists (not yet shown) before the style is loaded.
    auto form = std::make_unique<frmForma>(state);
    form->OpenStyle(styleName);
    if (!catalogueProblem.isEmpty())
        form->Message(catalogueProblem + QLatin1Char('\n') + catalogue::CompletedLaterMessage, ViewerUi::Icon::Critical);
    state.KolNajdeno = -1;
    QApplication::processEvents();
    form->tabs_->header(0)->NoClose();
    desktop::FitToScreen(form.get());
    form->show();
    QApplication::processEvents();
    form->MainBrowser.Attach(form->tabs_->view(0));
    // The window gave the focus to the first view it could when it was shown,
    // the strip's; the keyboard belongs to the catalogue page.
    form->tabs_->view(0)->setFocus(Qt::OtherFocusReason);
    form->MenuFound->setEnabled(state.KolDiskov > 0);
    form->NavigateStrip0(QStringLiteral("<html><body></body></html>"));
    form->ShowRazdel();
    // Only now, with the section list on screen, does the strip start loading.
    form->ReleaseStrip0();
    return form;
}
