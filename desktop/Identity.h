#pragma once
// Who the programs are for the desktop shell: the id of their menu entry
// (packaging/<id>.desktop), which the window carries as its class (X11) and
// application id (Wayland), so that the dock and the task switcher show the
// window under its menu entry with its icon.

#include <QString>

namespace desktop {

inline const QString ViewerEntryId = QStringLiteral("example.orvex.katalog");
inline const QString EditorEntryId = QStringLiteral("example.orvex.veltra");

// Gives the running application the menu entry's id: its desktop file name
// (the Wayland application id) and its application name (the class part of
// the X11 WM_CLASS, whatever name the program was started by). Call right
// after the QApplication is created, before any window exists.
void Identify(const QString& entryId);

}  // namespace desktop
