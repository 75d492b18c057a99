// main() of the window tests: a QApplication around GoogleTest, set up so that
// the real browser engine runs without a display and as any user.
//   - QT_QPA_PLATFORM defaults to "offscreen";
//   - Chromium gets --no-sandbox (its sandbox refuses to run as root) and
//     --disable-gpu (no GPU offscreen) unless QTWEBENGINE_CHROMIUM_FLAGS says
//     otherwise;
//   - the program's page scheme is registered before the QApplication exists.

#include "BrowserView.h"

#include <QApplication>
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

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    BrowserView::registerSchemes();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
