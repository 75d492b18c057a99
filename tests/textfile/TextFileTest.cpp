/*
 * Tests the code-page conversion and the text-file helpers. It checks byte round trips and
 * unmappable characters, and how TextReader splits lines, number fields and text fields: CR or
 * CRLF ends a line, while a lone LF stays inside it. It also checks that leading numbers parse the
 * same in any locale and that saveFile replaces a file whole or leaves it untouched. Table-driven
 * tests attach each case's name to its failure message.
 */
#include "textfile/Cp1251.h"
#include "textfile/TextFile.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/UserLocale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using textfile::TextReader;

namespace {

// Turns a UTF-16 literal into code-page bytes, so cases can hold Cyrillic text as the files store
// it.
QByteArray w(const char16_t* text) { return cp1251::encode(QString::fromUtf16(text)); }

// Reads the whole buffer with one operation until it runs dry.
template <typename Read>
QStringList readAll(const QByteArray& bytes, Read read) {
    // read returns an optional, and the loop stops at the first empty one, so an empty line read
    // as "" still counts as a value.
    TextReader reader(bytes);
    QStringList out;
    while (auto v = read(reader)) out << *v;
    return out;
}

}  // namespace

// All 256 bytes decode to 256 characters and encode back unchanged, so decoding loses nothing for
// any byte.
TEST(Cp1251, EveryByteRoundTrips) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = char(i);
    const QString text = cp1251::decode(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(cp1251::encode(text), all);
    EXPECT_EQ(cp1251::decode("\xC0\xDF\xE0\xFF\xA8\xB8"), QString::fromUtf16(u"АЯаяЁё"));
}

// encode puts '?' in place of a character without a byte. encodeWithReferences writes a decimal
// reference instead: a pair above U+FFFF gives one reference to its full code point (128512),
// while the euro sign still maps to its single byte.
TEST(Cp1251, UnmappableCharacters) {
    EXPECT_EQ(cp1251::encode(u"a\u4e2db"), QByteArray("a?b"));
    EXPECT_EQ(cp1251::encodeWithReferences(QString::fromUtf16(u"a\u4e2d\U0001F600\u20ACb")),
              QByteArray("a&#20013;&#128512;\x88" "b"));
    // Characters without a code at either end, side by side, between long
    // runs, and a surrogate without its partner: each stands for itself.
    const QString run(300, QChar(0x044F));
    // Each character of the 300-long run maps to one byte, so the expected text has 300 bytes
    // between the references.
    const QByteArray bytes(300, '\xFF');
    const QString han(QChar(0x4e2d));
    EXPECT_EQ(cp1251::encodeWithReferences(han + han + run + han + run + han),
              "&#20013;&#20013;" + bytes + "&#20013;" + bytes + "&#20013;");
    // A surrogate without its partner has no byte, so each becomes '?'.
    EXPECT_EQ(cp1251::encode(QString(QChar(0xD800)) + QLatin1Char('a') + QChar(0xDC00)), QByteArray("?a?"));
    // A lone high surrogate gets a reference to its own code unit, 0xD800 = 55296.
    EXPECT_EQ(cp1251::encodeWithReferences(QString(QChar(0xD800))), QByteArray("&#55296;"));
    // The explicit length keeps the leading NUL as a real byte of the expected value.
    EXPECT_EQ(cp1251::encode(QString(QChar(0)) + QChar(0x0401)), QByteArray("\0\xA8", 2));
    EXPECT_EQ(cp1251::byteOf(0), 0);
    EXPECT_EQ(cp1251::byteOf(0x2116), 0xB9);
    // -1 means no byte; this holds both for code points within 16 bits and beyond them.
    EXPECT_EQ(cp1251::byteOf(0x4e2d), -1);
    EXPECT_EQ(cp1251::byteOf(0x1F600), -1);
}

TEST(TextReader, WholeLines) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // A lone CR ends a line but a lone LF does not. So "a\r\n\rb" yields "a", then an empty line,
    // then "b".
    const Case cases[] = {
        {"crlf", "one\r\ntwo\r\n", {"one", "two"}},
        {"lone cr ends a line", "one\rtwo", {"one", "two"}},
        {"lone lf stays in the line", "one\ntwo\r\nthree", {"one\ntwo", "three"}},
        {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"blanks and quotes kept", "  \"a, b\"  \r\n", {"  \"a, b\"  "}},
        {"cr lf cr", "a\r\n\rb", {"a", "", "b"}},
        {"no final break", "last", {"last"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readAll(c.bytes, [](TextReader& r) { return r.line(); }), c.lines) << c.name;
    }
}

TEST(TextReader, NumberFields) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<qint64> numbers;
    };
    // Blanks around a number are skipped, a comma ends a field, text with no leading digits reads
    // 0, and digits followed by junk give the digits.
    const Case cases[] = {
        {"framed", " 12 \r\n-5 \r\n 0 \r\n", {12, -5, 0}},
        {"unframed", "7\r\n8", {7, 8}},
        {"comma separates", "1,2\r\n3", {1, 2, 3}},
        {"not a number reads 0", "abc\r\n 4 \r\n", {0, 4}},
        {"empty line reads 0", "\r\n9\r\n", {0, 9}},
        {"digits then junk", "12abc\r\n5", {12, 5}},
        {"plus sign", "+3\r\n", {3}},
        {"lone cr", " 6 \r 7 ", {6, 7}},
    };
    for (const auto& c : cases) {
        TextReader reader(c.bytes);
        QList<qint64> got;
        while (auto n = reader.numberField()) got << *n;
        EXPECT_EQ(got, c.numbers) << c.name;
    }
}

TEST(TextReader, TextFields) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList fields;
    };
    const Case cases[] = {
        {"plain", "abc\r\ndef\r\n", {"abc", "def"}},
        {"leading blanks skipped", "   abc\r\n", {"abc"}},
        {"trailing blanks kept", "abc  \r\n", {"abc  "}},
        {"comma ends", "12,5\r\nx", {"12", "5", "x"}},
        {"quoted keeps commas", "\"a, b\",c\r\n", {"a, b", "c"}},
        {"quoted then break", w(u"  \"Мой стиль.stl\"\r\nnext"), {QString::fromUtf16(u"Мой стиль.stl"), "next"}},
        {"quote inside unquoted", "a\"b\r\n", {"a\"b"}},
        {"lone lf inside", "a\nb\r\n", {"a\nb"}},
        {"empty line", "\r\nx", {"", "x"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readAll(c.bytes, [](TextReader& r) { return r.textField(); }), c.fields) << c.name;
    }
}

// All three kinds of read move one shared position. line() keeps the comma that a text field would
// stop at, and after the last field both readers return empty.
TEST(TextReader, MixedReadsFollowTheLayout) {
    // An index-like layout: number, whole line, text field, number.
    TextReader r(w(u" 1 \r\nКомедии, старые\r\n7\r\n 20 \r\n"));
    EXPECT_EQ(r.numberField(), 1);
    EXPECT_EQ(r.line(), QString::fromUtf16(u"Комедии, старые"));
    EXPECT_EQ(r.textField(), QStringLiteral("7"));
    EXPECT_EQ(r.numberField(), 20);
    EXPECT_FALSE(r.numberField());
    EXPECT_FALSE(r.line());
}

// A missing file gives an empty result rather than a reader.
TEST(TextReader, OpenMissingFile) { EXPECT_FALSE(TextReader::open(QStringLiteral("/nonexistent/x.txt"))); }

TEST(TextWriter, Lines) {
    QByteArray out;
    textfile::appendNumberLine(out, 12);
    textfile::appendNumberLine(out, -5);
    textfile::appendNumberLine(out, 0);
    textfile::appendTextLine(out, QString::fromUtf16(u"Мультфильмы"));
    textfile::appendTextLine(out, QByteArrayView(" a,\"b\" "));
    // A number is framed by blanks, and a negative one has its sign where the leading blank would
    // be. Text is written as given, with no quoting added for commas or quotes.
    EXPECT_EQ(out, QByteArray(" 12 \r\n-5 \r\n 0 \r\n") + w(u"Мультфильмы") + "\r\n a,\"b\" \r\n");
}

TEST(LeadingNumber, HalvesGoToTheEvenNeighbour) {
    struct Case {
        const char* text;
        std::optional<qint32> value;
    };
    // Halves round to the even neighbour: 12.5 gives 12, 13.5 gives 14, -2.5 gives -2, 0.5 gives
    // 0. Text without digits gives 0, and a value past the 32-bit range gives no value.
    const Case cases[] = {
        {"4711", 4711},     {"  4711", 4711},   {"12.5", 12},       {"13.5", 14},
        {"-2.5", -2},       {"abc", 0},         {"", 0},            {"7abc", 7},
        {"12/", 12},        {"0.5", 0},         {"1.5", 2},         {"2147483647", 2147483647},
        {"2147483648", {}}, {"-2147483648", -2147483648}, {"99999999999", {}}, {".5", 0},
        {"1.", 1},          {"+8", 8},
    };
    for (const auto& c : cases) EXPECT_EQ(textfile::leadingInt32(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(LeadingNumber, ReadsTheSameWhateverTheLocale) {
    testlocale::underUserLocales([](const char* locale) {
        EXPECT_EQ(textfile::leadingInt32(u"13.5"), 14) << locale;
        EXPECT_EQ(textfile::leadingInt32(u"12.5"), 12) << locale;
        EXPECT_EQ(textfile::leadingInt32(u"-2.5"), -2) << locale;
        EXPECT_EQ(textfile::leadingNumber(u"0.25"), 0.25) << locale;
        // "3,75" stops at the comma under every locale, including one whose decimal mark is a
        // comma.
        EXPECT_EQ(textfile::leadingNumber(u"3,75"), 3.0) << locale << ": the comma is never a decimal mark";
        EXPECT_EQ(textfile::leadingInt32(u"2147483647.4"), 2147483647) << locale;
        // 2147483647.4 rounds down into range, while .5 rounds up past the 32-bit limit and so
        // gives no value.
        EXPECT_EQ(textfile::leadingInt32(u"2147483647.5"), std::nullopt) << locale;
        EXPECT_EQ(textfile::leadingInt32(QString(50, u'9')), std::nullopt) << locale;
        EXPECT_EQ(textfile::leadingInt32(QString(400, u'9')), std::nullopt) << locale;
        // 400 zeros after the point still round to 0, however long the fraction.
        EXPECT_EQ(textfile::leadingInt32(QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1")), 0) << locale;
    });
}

TEST(TextReader, LongNumberFieldsStopGrowing) {
    // A tenth of the largest 64-bit number is where digits stop counting.
    struct Case {
        QByteArray bytes;
        qint64 value;
    };
    // Digits are appended while the value is below 922337203685477580. In the 20-digit case the
    // first 18 digits already equal that limit, so the last two are dropped. In the 19-digit case
    // the first 18 are below it, so the 19th is kept.
    const Case cases[] = {
        {"999999999999999999", 999999999999999999},            // 18 digits
        {"9223372036854775799", 9223372036854775799},          // 19 digits, the 18 below the limit
        {"92233720368547758099", 922337203685477580},          // the 18 reach the limit: no more
        {"12345678901234567890123", 1234567890123456789},      // nothing after the 19th
        {"-0000000000000000000000000000042", -42},              // leading zeros add nothing
        {"+000", 0},
    };
    for (const auto& c : cases) {
        // The appended break frames each case as one whole field.
        TextReader r(c.bytes + "\r\n");
        EXPECT_EQ(r.numberField(), c.value) << c.bytes.constData();
    }
}

TEST(SaveFile, ReplacesWholeOrLeavesThePreviousFile) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    const QString file = folder + QStringLiteral("Options.ini");
    ASSERT_EQ(textfile::saveFile(file, "old\r\n"), textfile::SaveResult::Saved);
    ASSERT_EQ(textfile::saveFile(file, "new\r\n"), textfile::SaveResult::Saved);
    EXPECT_EQ(bytesOf(file), QByteArray("new\r\n"));
    // Hidden files are listed too, so a temporary with a leading dot would also show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("Options.ini")}))
        << "no temporary is left";

    // Nothing is written where it must not be: a file with no write
    // permission (even for root, as the read-only attribute), a folder, a
    // missing folder.
    const QString readOnly = folder + QStringLiteral("ID.txt");
    ASSERT_EQ(textfile::saveFile(readOnly, "2632\r\n"), textfile::SaveResult::Saved);
    // Write bits are removed from the file so that saving into it must fail.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QDir(folder).mkdir(QStringLiteral("Папка.stl"));
    struct Case {
        QString path;
        textfile::SaveResult result;
        QByteArray kept;
    };
    const QList<Case> cases = {
        {readOnly, textfile::SaveResult::OpenFailed, "2632\r\n"},
        {folder + QStringLiteral("Папка.stl"), textfile::SaveResult::OpenFailed, "<none>"},
        {folder + QStringLiteral("нет/0.bak"), textfile::SaveResult::OpenFailed, "<none>"},
    };
    for (const Case& c : cases) {
        // Each refused target either exists and reports write protection (the read-only file, the
        // folder) or does not exist at all.
        EXPECT_TRUE(textfile::isWriteProtected(c.path) || !QFileInfo::exists(c.path)) << c.path.toStdString();
        EXPECT_EQ(textfile::saveFile(c.path, "x\r\n"), c.result) << c.path.toStdString();
        EXPECT_EQ(bytesOf(c.path), c.kept) << c.path.toStdString();
    }
    // The ordinary file saved above is not reported as write-protected.
    EXPECT_FALSE(textfile::isWriteProtected(file));

    // A device is written, not replaced by a file of that name.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        // Writes to /dev/full fail for lack of space, and the path stays a device afterwards, so
        // saveFile wrote into it rather than putting a new file in its place.
        EXPECT_EQ(textfile::saveFile(QStringLiteral("/dev/full"), "x"), textfile::SaveResult::WriteFailed);
        EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
    }
}
