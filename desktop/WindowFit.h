#pragma once
// Windows that fit the screen: every main window and dialog of both programs
// opens through FitToScreen, so that on a small or high-density screen none of
// them is larger than the part of the screen windows may take.

#include <QRect>
#include <QSize>

class QWidget;

namespace desktop {

// The smallest main window: the header rows, the strip and a page view still show.
inline constexpr QSize MinimumMainWindowSize(240, 240);

// The part of the window's screen that windows may take (panels and docks
// excluded), in the device-independent pixels windows are laid out in. A
// window with a parent opens on its parent's screen.
QRect AvailableArea(const QWidget* window);

// Sizes a top-level window so that it fits in AvailableArea, its frame
// included, and centres it there. A resizable window shrinks (not below its
// minimum size). A window of fixed size that does not fit keeps its controls
// where they are, inside a scroll area as large as the screen allows. Call it
// before showing the window; once shown, the window is fitted again when the
// window manager has told its frame.
void FitToScreen(QWidget* window);

}  // namespace desktop
