/*
 * Parses numbers in text without consulting the locale. leadingNumber gathers an unsigned decimal
 * as ASCII bytes and hands it to from_chars, and leadingInt32 rounds that result into 32 bits.
 * leadingInteger parses integers straight from bytes at a position the caller keeps, saturating
 * instead of overflowing.
 */
#include "textfile/Numbers.h"

#include <QByteArray>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace textfile {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// from_chars never looks at the locale; the digits here carry no sign.
double unsignedDecimal(const QByteArray& digits, bool wholePartIsZero) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value,
                                              std::chars_format::fixed);
    Q_UNUSED(end);
    // Out of range means underflow when the whole part is zero, as for "0." followed by hundreds
    // of zeros and a 1, giving 0. Otherwise it means overflow, giving infinity.
    if (error == std::errc::result_out_of_range)
        return wholePartIsZero ? 0.0 : std::numeric_limits<double>::infinity();
    return error == std::errc() ? value : 0.0;
}

}  // namespace

double leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    // The sign only sets a flag, so the digits passed on stay unsigned.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    auto digitAt = [&](qsizetype k) { return k < text.size() && isDigit(text[k].unicode()); };
    QByteArray digits;
    bool wholePartIsZero = true;
    while (digitAt(i)) {
        // Stays true only while every whole-part digit is 0, and also when there are none, as in
        // ".5".
        wholePartIsZero = wholePartIsZero && text[i] == u'0';
        digits.append(char(text[i++].unicode()));
    }
    // A dot is taken only with a digit after it: "5." reads as 5, and ".5" becomes "0.5" for
    // from_chars.
    if (i < text.size() && text[i] == u'.' && digitAt(i + 1)) {
        if (digits.isEmpty()) digits.append('0');
        digits.append('.');
        ++i;
        while (digitAt(i)) digits.append(char(text[i++].unicode()));
    }
    // Text without digits, such as "-" or "abc", gives 0.
    if (digits.isEmpty()) return 0.0;
    const double value = unsignedDecimal(digits, wholePartIsZero);
    return negative ? -value : value;
}

std::optional<qint32> leadingInt32(QStringView text) {
    const double value = leadingNumber(text);
    // nearbyint rounds in the current mode, to nearest with ties to even by default.
    const int saved = std::fegetround();
    // The mode is forced and then restored, so the caller's mode is left as it was. For example,
    // 2.5 gives 2 and "-12.7x" gives -13.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(saved);
    // The negated test also rejects the infinity that an overlong number produces.
    if (!(rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

qint64 leadingInteger(QByteArrayView bytes, qsizetype& pos) {
    bool negative = false;
    if (pos < bytes.size() && (bytes[pos] == '-' || bytes[pos] == '+')) negative = bytes[pos++] == '-';
    // Leading zeros add nothing.
    while (pos < bytes.size() && bytes[pos] == '0') ++pos;
    const qsizetype start = pos;
    while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9') ++pos;
    // Eighteen digits always fit; a nineteenth joins while the value is still
    // below a tenth of the largest number, and nothing after it.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 10;
    const char* first = bytes.data() + start;
    const qsizetype count = pos - start;
    qint64 value = 0;
    // With no digits, from_chars finds nothing to convert and value stays 0.
    std::from_chars(first, first + std::min<qsizetype>(count, 18), value);
    // limit is 922337203685477580, so a value below it, times ten plus at most 9, stays under the
    // 64-bit maximum. Digits after the nineteenth are consumed but ignored.
    if (count > 18 && value < limit) value = value * 10 + (first[18] - '0');
    return negative ? -value : value;
}

}  // namespace textfile
