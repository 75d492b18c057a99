#include "desktop/Identity.h"

#include <QGuiApplication>

namespace desktop {

void Identify(const QString& entryId) {
    QGuiApplication::setDesktopFileName(entryId);
    // The window class would otherwise be the name the program was started by
    // ("katalog-orvex" installed, "Katalog_orvex" portable), which matches no
    // menu entry. The display name is left alone: window titles stay as they are.
    QCoreApplication::setApplicationName(entryId);
}

}  // namespace desktop
