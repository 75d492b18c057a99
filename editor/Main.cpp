/*
 * Starts the editor: it normalises the application folder, shows the fitted main window and fills
 * its font list, then loads a new style. SampleSections must be filled before NewStyle, because
 * NewStyle renders the preview.
 */
#include "editor/Main.h"

#include "desktop/WindowFit.h"
#include "editor/frmForma.h"
#include "editor/usrFont.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

namespace veltra {

QString ApplicationFolder() { return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()); }

std::unique_ptr<frmForma> Main(EditorState& state, const QString& appPath) {
    state.AppPath = appPath;
    // A folder given with or without a trailing separator ends up with exactly one.
    if (state.AppPath.isEmpty() || !IsSeparator(state.AppPath.back())) state.AppPath += QDir::separator();
    state.PathStyle = state.AppPath + StyleFolder + QDir::separator();
    const QStringList families = OfferedFontFamilies(QFontDatabase::families());

    auto form = std::make_unique<frmForma>(state);
    desktop::FitToScreen(form.get());
    form->show();

    for (const QString& family : families) form->AddFont(family);

    // The section-list sample needs its names before the first preview.
    state.SampleSections = SampleSectionNames();
    form->NewStyle();
    return form;
}

}  // namespace veltra
