#pragma once

#include <QString>

namespace veltra {

// Lets the user pick a colour in the colour dialog: "#RRGGBB" (uppercase), or
// the empty text when the dialog is cancelled. The 16 custom colours start
// white on every call.
QString HTMLColor();

}  // namespace veltra
