#pragma once
// Start-up of the style editor.

#include "editor/EditorState.h"

#include <QString>
#include <memory>

namespace veltra {

class frmForma;

// Shows the main window for the application folder appPath with a new style
// and returns it.
std::unique_ptr<frmForma> Main(EditorState& state, const QString& appPath);

// The folder of the running program, ending with a separator.
QString ApplicationFolder();

}  // namespace veltra
