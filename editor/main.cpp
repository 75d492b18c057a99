// Veltra: the style editor of the catalogue viewer.

#include "BrowserView.h"
#include "Main.h"
#include "frmForma.h"

#include <QApplication>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

int main(int argc, char** argv) {
#ifdef Q_OS_UNIX
    // The browser engine's sandbox refuses to start for the superuser.
    if (geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
    }
#endif
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    BrowserView::registerSchemes();
    QApplication app(argc, argv);
    veltra::EditorState state;
    auto form = veltra::Main(state, veltra::ApplicationFolder());
    return app.exec();
}
