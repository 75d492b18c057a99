#include "textfile/Cp1251.h"
#include "tests/support/QtPrinters.h"
#include "viewer/catalog/Scrambler.h"
#include "viewer/catalog/SectionFile.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
QByteArray scrambled(const QString& plain, const scrambler::Table& code) {
    QByteArray bytes = cp1251::encode(plain);
    scrambler::encodeInPlace(bytes, code);
    return bytes;
}
}  // namespace

// What the writer puts down the reader hands back, line for line, and the
// decoder turns the scrambled lines into the plain text.
TEST(SectionFile, WrittenRecordsReadBack) {
    const auto tables = scrambler::buildTables(4711);
    const QByteArray url = scrambled("http://shop/1", tables.code);
    const QByteArray name = scrambled("Ёлка, ель", tables.code);
    const QByteArray info = scrambled("Описание\tс табуляцией\nи переводом", tables.code);
    sectionfile::Writer writer(4711, 2, 2 * (5 + url.size() + name.size() + info.size()) - 5);
    writer.append("5 RUR", url, name, info);
    writer.append("", url, name, info);
    const QByteArray file = writer.take();
    EXPECT_TRUE(file.startsWith(" 4711 \r\n 2 \r\n5 RUR\r\n"));
    EXPECT_TRUE(file.endsWith(info + "\r\n"));

    sectionfile::Reader reader(file);
    EXPECT_EQ(reader.kodRnd(), 4711);
    EXPECT_EQ(reader.count(), 2);
    const sectionfile::Decoder decoder(reader.kodRnd());
    sectionfile::StoredRecord r;
    ASSERT_EQ(reader.next(r), 4);
    EXPECT_EQ(r[sectionfile::Cena], "5 RUR");
    EXPECT_EQ(decoder.line(r[sectionfile::Name]), "Ёлка, ель");
    EXPECT_EQ(decoder.line(r[sectionfile::Info]), "Описание" + QString(QChar(0)) + "с табуляцией и переводом");
    ASSERT_EQ(reader.next(r), 4);
    EXPECT_EQ(r[sectionfile::Cena], "");
    EXPECT_EQ(decoder.line(r[sectionfile::Url]), "http://shop/1");
    EXPECT_EQ(reader.next(r), 0);
    EXPECT_TRUE(reader.atEnd());
}

// Damaged files: a missing header reads as zeros, a record cut short says how
// many of its lines are left, a lone CR ends a line and a lone LF does not.
TEST(SectionFile, DamagedFiles) {
    for (const QByteArray& empty : {QByteArray(), QByteArray(" x"), QByteArray("\r\n")}) {
        sectionfile::Reader reader(empty);
        EXPECT_EQ(reader.kodRnd(), 0);
        EXPECT_EQ(reader.count(), 0);
    }
    sectionfile::Reader reader(QByteArrayView(" 7 \r\n 99 \r\na\rb\nc\r\nd\r\ne"));
    EXPECT_EQ(reader.count(), 99);
    sectionfile::StoredRecord r;
    ASSERT_EQ(reader.next(r), 4);
    EXPECT_EQ(r[0], "a");
    EXPECT_EQ(r[1], "b\nc");
    EXPECT_EQ(r[3], "e");
    EXPECT_EQ(reader.next(r), 0);
    EXPECT_TRUE(r[0].isEmpty());

    sectionfile::Reader cut(QByteArrayView(" 7 \r\n 2 \r\np\r\nu\r\n"));
    ASSERT_EQ(cut.next(r), 2);
    EXPECT_EQ(r[1], "u");
    EXPECT_TRUE(r[2].isEmpty() && r[3].isEmpty());
}

// Finding the records without reading them agrees with reading them one by
// one, on files of every shape: CR LF, lone CR, lone LF, cut anywhere, and
// counts that promise more or fewer records than there are.
TEST(SectionFile, RecordStartsAgreeWithReading) {
    std::uint64_t seed = 12345;
    auto next = [&seed](int below) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((seed >> 33) % std::uint64_t(below));
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray file = " 1 \r\n " + QByteArray::number(next(40)) + " \r\n";
        const int length = next(round % 10 == 0 ? 600 : 160);
        for (int k = 0; k < length; ++k) {
            const int kind = next(10);
            file.append(kind == 0 ? "\r\n" : kind == 1 ? "\r" : kind == 2 ? "\n" : "x");
        }
        sectionfile::Reader probe(file);
        const qint64 limit = probe.count();

        sectionfile::Reader reading(file);
        std::vector<qsizetype> expected;
        sectionfile::StoredRecord r;
        for (qint64 k = 0; k < limit; ++k) {
            const qsizetype at = reading.position();
            if (reading.next(r) < 4) break;
            expected.push_back(at);
        }
        sectionfile::Reader finding(file);
        const std::vector<qsizetype> found = finding.recordStarts(limit);
        ASSERT_EQ(found, expected) << round << ": " << file.toStdString();
        if (!found.empty() && qint64(found.size()) == limit) {
            EXPECT_EQ(finding.position(), reading.position()) << round;
        }
        for (const qsizetype at : found) {
            sectionfile::StoredRecord a;
            EXPECT_EQ(sectionfile::Reader::recordAt(file, at, a), 4);
        }
    }
}
