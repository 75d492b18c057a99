#pragma once
// Numbers in the programs' text files ("ID.txt", the catalogue index, the
// section files, the style files) and in the link commands of the pages. They
// are read the same whatever the C library's locale: the decimal mark is
// always ".", never the comma of a Russian desktop session (which the GUI
// library installs from the environment at start).

#include <QByteArrayView>
#include <QStringView>
#include <optional>

namespace textfile {

// The leading number of a text: optional blanks, sign, digits and decimal
// part; reading stops at the first other character; no number gives 0.
double leadingNumber(QStringView text);

// The leading number rounded to a whole number, halves going to the even
// neighbour; nullopt when it lies outside the signed 32-bit range.
std::optional<qint32> leadingInt32(QStringView text);

// An optional sign and decimal digits starting at `pos`, which moves past
// them. No digits give 0. The value stops growing once it reaches a tenth of
// the largest 64-bit number, so an endless run of digits never overflows.
qint64 leadingInteger(QByteArrayView bytes, qsizetype& pos);

}  // namespace textfile
