#pragma once
// windows-1251 <-> Unicode, the one code page of every file the programs read
// and write. Each of the 256 bytes maps to a distinct character and back, so
// decoding and re-encoding any byte string gives the same bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

namespace cp1251 {

// The Unicode character of each byte.
const std::array<char16_t, 256>& toUnicodeTable();

QString decode(QByteArrayView bytes);
QChar decodeByte(unsigned char byte);

// Characters without a windows-1251 code become '?'.
QByteArray encode(QStringView text);

// Characters without a windows-1251 code become HTML numeric character
// references ("&#8364;" style), so a page that declares windows-1251 still shows them.
QByteArray encodeWithReferences(QStringView text);

// The byte of one character, or -1 when windows-1251 has none.
int byteOf(char32_t ch);

// True when every character of `text` has a windows-1251 code, so that the
// text survives being written to a file and read back.
bool canEncode(QStringView text);

}  // namespace cp1251
