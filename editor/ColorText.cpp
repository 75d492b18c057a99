/*
 * Formats three colour parts as a hex colour text.
 */
#include "editor/ColorText.h"

namespace veltra {

QString ColorText(int red, int green, int blue) {
    static const char digits[] = "0123456789ABCDEF";
    QString text(7, QLatin1Char('#'));
    // Each part keeps only its low byte, so 256 writes "00"; 200 splits into nibbles 12 and 8,
    // giving "C8".
    const int parts[3] = {red & 0xFF, green & 0xFF, blue & 0xFF};
    for (int i = 0; i < 3; ++i) {
        text[1 + 2 * i] = QLatin1Char(digits[parts[i] >> 4]);
        text[2 + 2 * i] = QLatin1Char(digits[parts[i] & 0xF]);
    }
    return text;
}

}  // namespace veltra
