#pragma once
// The substitution tables that scramble the texts of a section file.
//
// A section file stores only its key number KodRnd; every reader rebuilds the
// same table from it. That only works if the generator behind the key schedule
// gives the same sequence for the same seed on every platform and compiler,
// so it is a fixed 64-bit mixing generator of our own, not a library
// distribution whose output the C++ standard leaves open.

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <cstdint>

namespace scrambler {

constexpr qint32 SdvigRnd = 27451;
constexpr qint32 MaxKodRnd = 3200000;

// Seedable generator of values 0 <= r < 1.
class Random {
public:
    // Re-seeding with the same value always gives the same sequence after it.
    void reseed(qint64 seed) { state_ = static_cast<std::uint64_t>(seed); }
    // Seeds from the time of day, mixed with a per-process counter so that two
    // draws within the same clock tick still differ.
    void seedFromTime();
    double next();

private:
    std::uint64_t state_ = 0;
};

using Table = std::array<qint32, 256>;

struct Tables {
    Table code{};    // code[x] = i: the byte x is stored as the byte i (0 below 32)
    Table decode{};  // decode[i] = x, the inverse (0 below 32)
};

// The key schedule: re-seed with -(kodRnd + SdvigRnd) and place the values
// 32..255 on bytes drawn by rejection among the free ones.
Tables buildTables(qint32 kodRnd);

// A fresh key number 1..MaxKodRnd drawn from a time-seeded generator.
qint32 drawKodRnd();

// From now on drawKodRnd draws its keys in turn from one generator seeded with
// seed, so that the same import makes the same files. Only for catalogues
// made by the build (the shipped demo catalogue); a user's import keeps its
// random keys.
void useFixedKeySeed(qint64 seed);

// Scrambles text bytes with one table: LF becomes a blank first, then every
// byte goes through the table (codes below 32 become 0), so that no stored
// line holds a line end.
class Encoder {
public:
    Encoder() = default;
    explicit Encoder(const Table& code);
    explicit Encoder(qint32 kodRnd) : Encoder(buildTables(kodRnd).code) {}

    // Writes src.size() bytes at dst, which may be src itself.
    void into(char* dst, QByteArrayView src) const;

private:
    std::array<unsigned char, 256> kod_{};
};

// Encodes text bytes in place, as Encoder does.
void encodeInPlace(char* bytes, qsizetype length, const Table& code);
inline void encodeInPlace(QByteArray& bytes, const Table& code) { encodeInPlace(bytes.data(), bytes.size(), code); }
// Decodes stored bytes through a decoding table: src.size() bytes at dst,
// which may be src itself.
void decodeInto(char* dst, QByteArrayView src, const Table& decode);
inline void decodeInPlace(QByteArray& bytes, const Table& decode) {
    char* p = bytes.data();
    decodeInto(p, QByteArrayView(p, bytes.size()), decode);
}

}  // namespace scrambler
