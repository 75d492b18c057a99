#pragma once
// The literals the price-list parser looks for, and the fast case-insensitive
// search for them in a line.

#include <QByteArrayView>
#include <QtGlobal>

#include <bit>

namespace priceimport {

// Every literal the parser looks for is ASCII, so lower-casing only
// the ASCII letters finds the same places as lower-casing the whole line, and
// positions stay those of the line itself.

struct Literal {
    const char* text;  // lower case
    qsizetype size;
    qsizetype anchor;  // index of the first non-letter, searched for with memchr
    // Literals of 4 bytes or more are compared as two machine words (the
    // first and the last width bytes, overlapping): letters are lower-cased by
    // setting bit 0x20, other bytes must be equal.
    int width;
    quint64 headCase, head, tailCase, tail;
};

constexpr qsizetype firstNonLetter(const char* s) {
    qsizetype i = 0;
    while (s[i] >= 'a' && s[i] <= 'z') ++i;
    return i;
}

constexpr qsizetype length(const char* s) {
    qsizetype i = 0;
    while (s[i]) ++i;
    return i;
}

// The bytes s[from..from+width) as the word a load from memory gives.
constexpr quint64 word(const char* s, qsizetype from, int width, bool caseBits) {
    quint64 v = 0;
    for (int k = 0; k < width; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[from + k]);
        const unsigned char b = caseBits ? ((c >= 'a' && c <= 'z') ? 0x20 : 0) : c;
        const int shift = std::endian::native == std::endian::little ? 8 * k : 8 * (width - 1 - k);
        v |= quint64(b) << shift;
    }
    return v;
}

constexpr Literal literal(const char* s) {
    const qsizetype n = length(s);
    const int w = n >= 8 ? 8 : n >= 4 ? 4 : 0;
    return Literal{s,
                   n,
                   firstNonLetter(s),
                   w,
                   w ? word(s, 0, w, true) : 0,
                   w ? word(s, 0, w, false) : 0,
                   w ? word(s, n - w, w, true) : 0,
                   w ? word(s, n - w, w, false) : 0};
}

inline constexpr Literal kCategories = literal("<categories>");
inline constexpr Literal kCategoriesEnd = literal("</categories>");
inline constexpr Literal kIdEquals = literal("id=");
inline constexpr Literal kOfferMarker = literal("<offer id=\"");

// The tag table, in the order in which a line's tags are tried.
enum Tag { TagCategoryId, TagCurrencyId, TagPrice, TagUrl, TagName, TagDescription, TagNone };
inline constexpr Literal kTags[] = {literal("<categoryid>"), literal("<currencyid>"), literal("<price>"),
                             literal("<url>"),        literal("<name>"),       literal("<description>")};

// Index of the first occurrence of lit in line, case-insensitively; -1 if none.
qsizetype find(QByteArrayView line, const Literal& lit);
bool contains(QByteArrayView line, const Literal& lit);
// The first tag of the table that the line contains.
Tag firstTag(QByteArrayView line);

}  // namespace priceimport
