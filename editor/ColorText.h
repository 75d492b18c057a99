#pragma once

#include <QString>

namespace veltra {

// "#RRGGBB" with uppercase digits, red first; each part 0 to 255.
QString ColorText(int red, int green, int blue);

}  // namespace veltra
