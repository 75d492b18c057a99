#include "Cp1251.h"
#include "QtPrinters.h"
#include "Scrambler.h"
#include "SectionFile.h"

#include <gtest/gtest.h>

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
