#pragma once
// Start-up of the viewer: reads the partner ID, the catalogue index and the
// style in use, builds the main window with the catalogue tab and shows the
// section list.

#include "viewer/core/ViewerState.h"

#include <QString>
#include <memory>

class frmForma;

// Runs the start-up for the application folder appPath (ending with a
// separator) and returns the shown main window.
std::unique_ptr<frmForma> Main(ViewerState& state, const QString& appPath);

// The folder of the running program, ending with a separator.
QString ApplicationFolder();
