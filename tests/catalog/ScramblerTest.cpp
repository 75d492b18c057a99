/*
 * Tests the byte tables that buildTables makes from a numeric key, and clsBaza, which stores goods
 * with some of their fields scrambled by such a table. The tables must be pinned, must be inverse
 * permutations of bytes 32 to 255, and must send lower bytes to 0. The key generator must stay in
 * range. A round trip must turn LF into a space and other control bytes into 0. clsBaza draws its
 * key on the first Add and keeps it for every later record.
 */
#include "textfile/Cp1251.h"
#include "viewer/catalog/Scrambler.h"
#include "viewer/catalog/clsBaza.h"
#include "tests/support/QtPrinters.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace scrambler;

namespace {
// Cuts each entry to one byte with char(v), hashes the 256 bytes with SHA-256 and keeps the first
// 16 hex digits, so a changed schedule shows up as a different short string.
QByteArray fingerprint(const Table& t) {
    QByteArray bytes;
    for (int v : t) bytes.append(char(v));
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
}
}  // namespace

// Catalogues written by one build must be readable by every other: the key
// schedule is pinned to exact values.
TEST(Scrambler, KeyScheduleIsPinned) {
    const Tables t1 = buildTables(1);
    const Tables t2 = buildTables(1234567);
    const Tables t3 = buildTables(MaxKodRnd);
    EXPECT_EQ(fingerprint(t1.code), "d4004c9fc8007392");
    EXPECT_EQ(fingerprint(t2.code), "218a0774dde9e099");
    EXPECT_EQ(fingerprint(t3.code), "3bc2eae56e618a49");
    // One entry is also pinned directly, apart from the hash helper.
    EXPECT_EQ(t2.code[' '], 131);
}

TEST(Scrambler, TablesArePermutationsAndInverse) {
    for (qint32 kod : {1, 2, 777, 1234567, 3199999, 3200000}) {
        const Tables t = buildTables(kod);
        std::array<int, 256> seen{};
        // Bytes below 32 are outside the permutation: both tables map them to 0.
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(t.code[x], 0);
            EXPECT_EQ(t.decode[x], 0);
        }
        // Every code value must be at least 32, must be hit exactly once (checked through seen)
        // and must be undone by decode, so code is a bijection on 32..255 with decode as its
        // inverse.
        for (int x = 32; x < 256; ++x) {
            ASSERT_GE(t.code[x], 32);
            ++seen[t.code[x]];
            EXPECT_EQ(t.decode[t.code[x]], x);
        }
        for (int i = 32; i < 256; ++i) EXPECT_EQ(seen[i], 1) << kod << " " << i;
        // Building twice from one key gives one table, so the tables depend on the key alone.
        EXPECT_EQ(buildTables(kod).code, t.code) << "rebuilt table differs";
    }
}

TEST(Scrambler, GeneratorStaysInRange) {
    Random r;
    r.reseed(-(5 + SdvigRnd));
    for (int i = 0; i < 100000; ++i) {
        const double v = r.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
    }
    // Drawn keys must lie in 1..MaxKodRnd; a key is never 0, the value a fresh clsBaza holds
    // before its first Add.
    for (int i = 0; i < 200; ++i) {
        const qint32 k = drawKodRnd();
        ASSERT_GE(k, 1);
        ASSERT_LE(k, MaxKodRnd);
    }
}

TEST(Scrambler, EncodeDecode) {
    const Tables t = buildTables(4242);
    // CP1251 Cyrillic with Ё, a tab, an LF, a tilde and the control bytes 0x01 and 0x1F.
    QByteArray text = cp1251::encode(QString::fromUtf16(u"Ёлки-палки\tи\nвсё ~")) + QByteArray("\x01\x1f", 2);
    QByteArray stored = text;
    encodeInPlace(stored, t.code);
    EXPECT_EQ(stored.size(), text.size());
    // The scrambled bytes hold neither CR nor LF, so a stored field cannot split a CRLF line.
    EXPECT_FALSE(stored.contains('\r'));
    EXPECT_FALSE(stored.contains('\n'));
    decodeInPlace(stored, t.decode);
    // The expected result: LF becomes a space and every other byte below 32 becomes 0, so "\tи"
    // comes back as "\0и".
    QByteArray expected = text;
    expected.replace('\n', ' ');
    for (char& c : expected)
        if (static_cast<unsigned char>(c) < 32) c = 0;
    EXPECT_EQ(stored, expected);
}

TEST(clsBaza, StoresAndScramblesFields) {
    clsBaza baza;
    EXPECT_EQ(baza.KolTovarov, 0);
    EXPECT_EQ(baza.KodRnd, 0);
    baza.Add("350 RUR\n\t", "http://shop/1", "", "a\nb");
    EXPECT_NE(baza.KodRnd, 0);
    EXPECT_EQ(baza.KolTovarov, 1);

    const Tables t = buildTables(baza.KodRnd);
    // Field 2, the price, is stored as given, with its LF and tab. Fields 3 and 5 come back only
    // after decoding, and the LF in "a\nb" returns as a space.
    EXPECT_EQ(*baza.List(1, 2), QByteArrayView("350 RUR\n\t"));  // field 2 unchanged
    QByteArray url = baza.List(1, 3)->toByteArray();
    decodeInPlace(url, t.decode);
    EXPECT_EQ(url, "http://shop/1");
    EXPECT_TRUE(baza.List(1, 4)->isEmpty());
    QByteArray info = baza.List(1, 5)->toByteArray();
    decodeInPlace(info, t.decode);
    EXPECT_EQ(info, "a b");
    // Record 0 gives an empty view, while a record past the count, a negative record, field 6 or
    // field 1 gives a value that tests false.
    EXPECT_TRUE(baza.List(0, 3)->isEmpty());
    EXPECT_FALSE(baza.List(2, 2));
    EXPECT_FALSE(baza.List(-1, 2));
    EXPECT_FALSE(baza.List(1, 6));
    EXPECT_FALSE(baza.List(1, 1));

    // Records keep their fields apart however the blocks fill, and the table
    // never changes once a record exists.
    const qint32 kod = baza.KodRnd;
    // 2999 more records of varied sizes: a URL of r % 97 bytes, and an Info of r % 300 bytes, or
    // 20000 when r is a multiple of 13 (r = 26 gives 20000, r = 301 gives 1).
    for (int r = 2; r <= 3000; ++r) {
        const QByteArray n = QByteArray::number(r);
        baza.Add(n, QByteArray(r % 97, 'u'), "name " + n, QByteArray(r % 13 == 0 ? 20000 : r % 300, 'i'));
    }
    EXPECT_EQ(baza.KodRnd, kod);
    EXPECT_EQ(baza.KolTovarov, 3000);
    for (int r = 2; r <= 3000; ++r) {
        const QByteArray n = QByteArray::number(r);
        ASSERT_EQ(*baza.List(r, 2), n);
        QByteArray name = baza.List(r, 4)->toByteArray();
        decodeInPlace(name, t.decode);
        ASSERT_EQ(name, "name " + n);
        EXPECT_EQ(baza.List(r, 3)->size(), r % 97);
        EXPECT_EQ(baza.List(r, 5)->size(), r % 13 == 0 ? 20000 : r % 300);
    }
}
