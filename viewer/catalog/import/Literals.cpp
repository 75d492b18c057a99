/*
 * Finds the parser's ASCII literals in a line without regard to the case of ASCII letters. find
 * scans with memchr for each literal's anchor byte, a non-letter that needs no case folding, and
 * checks each hit with matchesAt. matchesAt compares whole machine words for literals of four
 * bytes or more and goes byte by byte for shorter ones. firstTag reuses matchesAt at every '<'
 * against the tag table.
 */
#include "viewer/catalog/import/Literals.h"

#include <cstring>

namespace priceimport {

namespace {

// Whether lit starts at p; p has at least lit.size bytes.
inline bool matchesAt(const char* p, const Literal& lit) {
    // The head and tail words overlap for sizes from 8 to 16, so together they cover every byte.
    // OR-ing the case bits folds only the letter positions, and both halves are evaluated before
    // the result is formed.
    if (lit.width == 8) {
        quint64 h, t;
        std::memcpy(&h, p, 8);
        std::memcpy(&t, p + lit.size - 8, 8);
        return ((h | lit.headCase) == lit.head) & ((t | lit.tailCase) == lit.tail);
    }
    if (lit.width == 4) {
        quint32 h, t;
        std::memcpy(&h, p, 4);
        std::memcpy(&t, p + lit.size - 4, 4);
        return ((h | quint32(lit.headCase)) == quint32(lit.head)) & ((t | quint32(lit.tailCase)) == quint32(lit.tail));
    }
    // Literals shorter than four bytes: a letter matches either case, and any other byte must be
    // equal.
    for (qsizetype k = 0; k < lit.size; ++k) {
        const char want = lit.text[k];
        const char c = p[k];
        if (want >= 'a' && want <= 'z') {
            if ((c | 0x20) != want) return false;
        } else if (c != want) {
            return false;
        }
    }
    return true;
}

}  // namespace

qsizetype find(QByteArrayView line, const Literal& lit) {
    const char* b = line.data();
    const qsizetype n = line.size();
    if (n < lit.size) return -1;
    const char anchorChar = lit.text[lit.anchor];
    // The rightmost place the anchor can sit with the whole literal still inside the line: for
    // "<price>" (anchor 0, size 7) in a 20-byte line, 13.
    const qsizetype last = n - lit.size + lit.anchor;
    for (qsizetype from = lit.anchor; from <= last;) {
        const void* hit = std::memchr(b + from, anchorChar, size_t(last - from + 1));
        if (!hit) return -1;
        const qsizetype a = static_cast<const char*>(hit) - b;
        if (matchesAt(b + a - lit.anchor, lit)) return a - lit.anchor;
        from = a + 1;
    }
    return -1;
}

bool contains(QByteArrayView line, const Literal& lit) { return find(line, lit) >= 0; }

Tag firstTag(QByteArrayView line) {
    int best = TagNone;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        const void* hit = std::memchr(p, '<', size_t(end - p));
        if (!hit) break;
        p = static_cast<const char*>(hit);
        const qsizetype rest = end - p;
        // Only tags earlier in the table than the best found so far are tried, so the result is
        // the lowest-indexed tag anywhere in the line, not the leftmost: "<name>x</name><price>"
        // gives TagPrice.
        for (int t = 0; t < best; ++t) {
            if (rest >= kTags[t].size && matchesAt(p, kTags[t])) {
                best = t;
                break;
            }
        }
        // No tag ranks above index 0, so the scan can stop here.
        if (best == 0) break;
        ++p;
    }
    return static_cast<Tag>(best);
}

}  // namespace priceimport
