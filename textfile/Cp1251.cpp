#include "textfile/Cp1251.h"

namespace cp1251 {
namespace {

// Bytes 0x80..0xBF; below them is ASCII, above them А..я in alphabetical order.
// 0x98 has no character in windows-1251 and maps to U+0098 so that it round-trips.
constexpr char16_t kUpperHalf[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    // The byte of every character below U+10000; 0 for the characters
    // windows-1251 lacks (and for U+0000, whose byte is 0).
    std::array<unsigned char, 0x10000> toByte{};

    Tables() {
        for (int i = 0; i < 0x80; ++i) toUnicode[i] = char16_t(i);
        for (int i = 0x80; i < 0xC0; ++i) toUnicode[i] = kUpperHalf[i - 0x80];
        for (int i = 0xC0; i < 0x100; ++i) toUnicode[i] = char16_t(0x0410 + (i - 0xC0));
        for (int i = 0; i < 256; ++i) toByte[toUnicode[i]] = static_cast<unsigned char>(i);
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

const std::array<char16_t, 256>& toUnicodeTable() { return tables().toUnicode; }

QChar decodeByte(unsigned char byte) { return QChar(tables().toUnicode[byte]); }

QString decode(QByteArrayView bytes) {
    const auto& t = tables().toUnicode;
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) dst[i] = QChar(t[src[i]]);
    return out;
}

int byteOf(char32_t ch) {
    if (ch < 0x80) return int(ch);
    if (ch > 0xFFFF) return -1;
    const unsigned char b = tables().toByte[ch];
    return b ? int(b) : -1;
}

bool canEncode(QStringView text) {
    for (const QChar ch : text)
        if (ch.isSurrogate() || byteOf(ch.unicode()) < 0) return false;
    return true;
}

namespace {
template <typename Fallback>
QByteArray encodeWith(QStringView text, Fallback fallback) {
    const auto& toByte = tables().toByte;
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    // One byte per character, written in place; only a character without a
    // code (rare) goes through the QByteArray.
    QByteArray out(n, Qt::Uninitialized);
    char* dst = out.data();
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        const unsigned char b = toByte[c];
        if (b != 0 || c == 0) {
            dst[o++] = char(b);
            continue;
        }
        char32_t ch = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            ch = QChar::surrogateToUcs4(c, src[i + 1]);
            ++i;
        }
        out.truncate(o);
        fallback(out, ch);
        o = out.size();
        out.resize(o + (n - i - 1));
        dst = out.data();
    }
    out.truncate(o);
    return out;
}
}  // namespace

QByteArray encode(QStringView text) {
    return encodeWith(text, [](QByteArray& out, char32_t) { out.append('?'); });
}

QByteArray encodeWithReferences(QStringView text) {
    return encodeWith(text, [](QByteArray& out, char32_t ch) {
        out.append("&#").append(QByteArray::number(quint32(ch))).append(';');
    });
}

}  // namespace cp1251
