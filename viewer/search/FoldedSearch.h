#pragma once
// Case-insensitive search in the scrambled bytes of a section file.
//
// Decoding and lower-casing are folded into one 256-entry table per section:
// stored byte -> windows-1251 byte of the lower-cased plain character. The
// lower-cased search text, encoded the same way, is then looked for in the
// folded bytes of a line without decoding the line at all; only the records
// that match are decoded.

#include "viewer/catalog/Scrambler.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace search {

// windows-1251 byte -> byte of its character lower-cased (QString::toLower).
const std::array<unsigned char, 256>& lowerBytes();

// The search text, lower-cased, as windows-1251 bytes.
struct Needle {
    QByteArray bytes;
    // False when the text holds a character no decoded line can contain: one
    // windows-1251 lacks, or a control character (decoding turns every code
    // below 32 into 0). Such a text matches nothing.
    bool possible = true;
};

Needle MakeNeedle(const QString& lowerCased);

// The needle prepared for one section's decoding table.
class FoldedMatcher {
public:
    FoldedMatcher(const Needle& needle, const scrambler::Table& decode);

    // Whether the folded bytes [p, p + n) contain the needle. The empty needle
    // is contained in every line.
    bool contains(const char* p, qsizetype n) const;

private:
    bool scalarContains(const unsigned char* p, qsizetype n) const;
    bool restMatches(const unsigned char* p) const;

    std::array<unsigned char, 256> fold_{};
    QByteArray needle_;
    bool possible_ = true;
    // Stored bytes that fold to the needle's first and last byte, for the
    // vector scan; unused when one of them has more than two.
    bool vector_ = false;
    unsigned char first_[2] = {0, 0};
    unsigned char last_[2] = {0, 0};
};

}  // namespace search
