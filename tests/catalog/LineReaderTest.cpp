// The price list's line reader, with chunks of a few bytes so that every
// boundary case meets a chunk's end.
#include "tests/catalog/CatalogFixtures.h"
#include "viewer/catalog/import/LineReader.h"
#include "textfile/TextFile.h"
#include "tests/support/ParsedGoods.h"
#include "tests/support/QtPrinters.h"

using priceimport::LineReader;

namespace {

struct Read {
    QList<QByteArray> lines;
    bool complete = false;
    bool failed = false;
    qint64 replaced = 0;
};

Read readWithChunk(const QString& path, qsizetype chunk) {
    LineReader reader(chunk);
    Read r;
    if (reader.open(path) != LineReader::Opened::Ok) return r;
    QByteArrayView block;
    while (reader.nextBlock(block)) {
        EXPECT_FALSE(block.isEmpty());
        qsizetype pos = 0;
        while (pos < block.size()) r.lines << textfile::takeLine(block, pos).toByteArray();
    }
    r.complete = reader.complete();
    r.replaced = reader.replaced();
    r.failed = reader.failed();
    return r;
}

}  // namespace

TEST(LineReader, LinesAcrossChunkBoundaries) {
    // The first read takes the head of the file whole (its declaration is
    // looked at); a long first line puts the cases behind it into small chunks.
    const QByteArray pad = QByteArray(1030, 'p');
    const QByteArray utf8Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + pad;
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> lines;  // after the first line
    };
    const Case cases[] = {
        {"CR LF", "\r\nab\r\ncd\r\n", {"ab", "cd"}},
        {"a lone CR ends a line", "\r\nab\rcd\r", {"ab", "cd"}},
        {"a lone LF stays in the line", "\r\na\nb\r\n", {"a\nb"}},
        {"empty lines", "\r\n\r\n\r\n", {"", ""}},
        {"no line end at the end", "\r\nab\r\ncd", {"ab", "cd"}},
        {"CR, CR LF, CR: three empty lines", "\r\n\r\r\n\r", {"", "", ""}},
        {"UTF-8 sequences of two, three and four bytes", "\r\n\xD0\x81\xD0\xB6 \xE2\x82\xAC \xF0\x9F\x98\x80\r\n",
         {cp("Ёж €") + " &#128512;"}},
    };
    for (const Case& c : cases) {
        const bool utf8 = QByteArrayView(c.name).startsWith("UTF-8");
        const QByteArray head = utf8 ? utf8Head : pad;
        QTemporaryDir dir;
        const QString path = dir.path() + "/yml.xml";
        writeAll(path, head + c.bytes);
        for (const qsizetype chunk : {1, 2, 3, 5, 7, 4096}) {
            const Read r = readWithChunk(path, chunk);
            EXPECT_EQ(r.lines.value(0), head) << c.name << ", chunk " << chunk;
            EXPECT_EQ(r.lines.mid(1), c.lines) << c.name << ", chunk " << chunk;
            EXPECT_FALSE(r.failed);
        }
    }
}

TEST(LineReader, CompleteOnlyWithTheClosingTagAtTheEnd) {
    const QByteArray pad = QByteArray(1030, 'p') + "\r\n";
    struct Case {
        QByteArray end;
        bool complete;
    };
    const Case cases[] = {
        {"</yml_catalog>", true},
        {"</YML_Catalog>\r\n", true},
        {"</yml_catalog>\r\n \t\r\n" + QByteArray(200, ' ') + "\r\n", true},
        {"</shop></yml_catalog>", true},
        {"</offers>\r\n</shop>\r\n", false},
        {"</yml_catalog>x", false},
        {"</yml_cat   alog>", false},
        {"</yml_cat\r\nalog>", false},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/yml.xml";
    for (const Case& c : cases) {
        writeAll(path, pad + c.end);
        for (const qsizetype chunk : {1, 3, 7, 4096})
            EXPECT_EQ(readWithChunk(path, chunk).complete, c.complete) << c.end.toStdString() << ", chunk " << chunk;
    }
}

// The parser takes the file a buffer at a time; an offer whose lines are split
// between two reads is stored exactly as one read in one piece.
TEST(PriceListParser, OffersSplitBetweenReadsAreStoredWhole) {
    QStringList offers;
    for (int g = 1; g <= 12; ++g) {
        const QString description = g % 4 ? QStringLiteral("Описание ") + QString(g * 7, QChar(0x0436)) : QString();
        offers += offer(QString::number(g % 3 + 1), QStringLiteral("Диск %1").arg(g), QString::number(100 + g),
                        description);
    }
    offers += offer("9", "Без раздела");  // an unknown category: not stored
    QTemporaryDir dir;
    const QString path = dir.path() + "/yml.xml";
    writeAll(path, crlfLines(priceListLines({"<category id=\"1\">А</category>", "<category id=\"2\">Б</category>",
                                             "<category id=\"3\">В</category>"},
                                            offers)));

    auto parse = [&](qsizetype chunk) {
        const ParsedGoods parsed = parseGoods(path, chunk);
        EXPECT_TRUE(parsed.opened);
        EXPECT_TRUE(parsed.stored);
        return parsed.records;
    };
    const QList<QByteArrayList> whole = parse(LineReader::kDefaultChunk);
    ASSERT_EQ(whole.size(), 12);
    EXPECT_EQ(whole[0], QByteArrayList({"1", "103 RUR", "http://shop.orvex.example/product.php?id=" + cp("Диск 3"),
                                        cp("Диск 3"), cp("Описание ") + QByteArray(21, '\xE6')}));
    for (const qsizetype chunk : {1, 2, 5, 13, 64, 333}) EXPECT_EQ(parse(chunk), whole) << "chunk " << chunk;
}

TEST(LineReader, Utf8WithAFewDamagedBytesStaysUtf8) {
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + QByteArray(1030, 'p');
    QByteArray many;
    for (int i = 0; i < 500; ++i) many += "\xD0\xB6";  // "ж"
    const QByteArray many1251 = cp("ж").repeated(500);
    struct Case {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> lines;  // after the first line
        qint64 replaced;
    };
    const Case cases[] = {
        // A byte that starts nothing; a sequence broken off by a byte that
        // starts anew; one broken off by the line end; one cut short by the
        // end of the file: four "?".
        {"four damaged sequences", "\r\n" + many + "\xFF" "a\xD0" "b\xE2\x82\r\n\xD0\xBA\xF0\x9F",
         {many1251 + "?a?b?", cp("к") + "?"},
         4},
        // One in a hundred multi-byte sequences damaged is still UTF-8 ...
        {"one in a hundred", "\r\n" + many.left(198) + "\xFF\r\n", {cp("ж").repeated(99) + "?"}, 1},
        // ... more is another encoding, read byte for byte.
        {"more than one in a hundred", "\r\n" + many.left(196) + "\xFF\r\n", {many.left(196) + "\xFF"}, 0},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/yml.xml";
        writeAll(path, head + c.bytes);
        for (const qsizetype chunk : {1, 2, 3, 5, 4096}) {
            const Read r = readWithChunk(path, chunk);
            EXPECT_EQ(r.lines.mid(1), c.lines) << c.name << ", chunk " << chunk;
            EXPECT_EQ(r.replaced, c.replaced) << c.name << ", chunk " << chunk;
        }
    }
}
