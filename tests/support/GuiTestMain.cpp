// main() of the window tests (katalog_test(... GUI ...) links it in place of
// gtest_main): a QApplication around GoogleTest, set up so that the real browser
// engine runs without a display and as any user, root included.
//   - QT_QPA_PLATFORM defaults to "offscreen";
//   - QTWEBENGINE_CHROMIUM_FLAGS gets --no-sandbox (Chromium's sandbox refuses
//     to run as root) and --disable-gpu (there is no GPU offscreen) when they
//     are not in it already;
//   - the engine's start-up report is kept out of the test output;
//   - the program's page scheme is registered before the QApplication exists,
//     as the programs' own main() must do.

#include "webview/BrowserView.h"
#include "seams/QtTranslation.h"

#include <QApplication>
#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {
void addChromiumFlag(QByteArray& flags, const QByteArray& flag) {
    if (flags.contains(flag)) return;
    if (!flags.isEmpty()) flags += ' ';
    flags += flag;
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    addChromiumFlag(flags, "--no-sandbox");
    addChromiumFlag(flags, "--disable-gpu");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);

    BrowserView::prepareApplication();
    QApplication app(argc, argv);
    // As the programs do: Qt's standard dialogs in Russian.
    seams::installQtTranslation(app);
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    return RUN_ALL_TESTS();
}
