#include "tests/catalog/CatalogFixtures.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/pages/PageSkeleton.h"
#include "tests/support/QtPrinters.h"
#include "viewer/catalog/Scrambler.h"
#include "textfile/TextFile.h"

namespace {
// A catalogue with one section of two goods and one of one.
void importTwoSections(CatalogueFolder& f) {
    QStringList offers = offer("1", "Ящик", "200", "Строка\tс табуляцией\nи переводом");
    offers += offer("1", "Альбом", " 100 ");
    offers += offer("2", "Один", "5");
    f.import(priceListLines({"<category id=\"1\">А</category>", "<category id=\"2\">Б</category>"}, offers));
}
}  // namespace

TEST(OpenRazdel, LoadsTheSection) {
    CatalogueFolder f;
    importTwoSections(f);
    f.ui = RecordingUi();
    f.state.TekRazdel = 0;
    f.state.TekStranica = 7;
    OpenRazdel(f.state, f.ui);

    EXPECT_EQ(f.ui.pages, QStringList({pages::MessagePage(f.state, pages::LiteralZagruzka)}));
    EXPECT_EQ(f.ui.events, QStringList({"write", "tovary"}));
    EXPECT_EQ(f.state.TekStranica, 1);
    ASSERT_EQ(f.state.Tovary.size(), 3);
    const Tovar& first = f.state.Tovary[1];
    EXPECT_EQ(first.NameTovar, "Альбом");
    EXPECT_EQ(first.Cena, " 100  RUR") << "the price is shown as stored";
    EXPECT_EQ(first.URL, "http://shop.orvex.example/product.php?id=Альбом");
    EXPECT_EQ(first.Info, "Описание");
    EXPECT_EQ(f.state.Tovary[2].Info, "Строка" + QString(QChar(0)) + "с табуляцией и переводом");

    const QVector<Tovar> once = f.state.Tovary;
    OpenRazdel(f.state, f.ui);
    ASSERT_EQ(f.state.Tovary.size(), once.size());
    for (int i = 1; i < once.size(); ++i) EXPECT_EQ(f.state.Tovary[i].NameTovar, once[i].NameTovar);

    f.state.TekRazdel = 1;
    OpenRazdel(f.state, f.ui);
    ASSERT_EQ(f.state.Tovary.size(), 2) << "one goods item: indexes 0 and 1";
    EXPECT_EQ(f.state.Tovary[1].NameTovar, "Один");
    const auto table = scrambler::buildTables(qint32(*textfile::TextReader(readAll(f.file("2.dat"))).numberField()));
    EXPECT_EQ(f.state.TablicaRazdela, table.decode);
}

TEST(OpenRazdel, UnreadableAndShortFiles) {
    CatalogueFolder f;
    importTwoSections(f);
    f.state.TekRazdel = 0;
    OpenRazdel(f.state, f.ui);
    ASSERT_EQ(f.state.Tovary.size(), 3);

    // A section whose file is gone shows no goods, never the previous section's.
    QFile::remove(f.file("2.dat"));
    f.ui = RecordingUi();
    f.state.TekRazdel = 1;
    OpenRazdel(f.state, f.ui);
    EXPECT_TRUE(f.state.Tovary.isEmpty());
    EXPECT_EQ(f.state.TekStranica, 1);
    EXPECT_EQ(f.ui.events, QStringList({"write", "tovary"}));
    // The goods page says why it is empty, and nothing else on it changes.
    const QString missing = pages::TovaryPage(f.state);
    const QString notice = "Файл раздела не найден. Обновите каталог.<br>";
    EXPECT_EQ(missing.count(notice), 1);
    f.state.SectionFileMissing = false;
    EXPECT_EQ(QString(missing).remove(notice), pages::TovaryPage(f.state));
    f.state.SectionFileMissing = true;

    // A file that ends before its count: only the complete records.
    const QByteArray full = readAll(f.file("1.dat"));
    const qsizetype cut = full.lastIndexOf("\r\n", full.size() - 3);
    writeAll(f.file("2.dat"), full.left(cut + 2).replace(" 2 \r\n", " 50 \r\n"));
    OpenRazdel(f.state, f.ui);
    ASSERT_EQ(f.state.Tovary.size(), 2);
    EXPECT_EQ(f.state.Tovary[1].NameTovar, "Альбом");
    EXPECT_FALSE(f.state.SectionFileMissing);
    EXPECT_FALSE(pages::TovaryPage(f.state).contains("Файл раздела не найден"));

    writeAll(f.file("2.dat"), "");
    OpenRazdel(f.state, f.ui);
    EXPECT_EQ(f.state.Tovary.size(), 1);
}

TEST(OpenRazdel, DekodStroki) {
    const auto t = scrambler::buildTables(1234);
    QByteArray stored = cp("Ёлка\tи ель");
    scrambler::encodeInPlace(stored, t.code);
    EXPECT_EQ(DekodStroki(t.decode, stored), "Ёлка" + QString(QChar(0)) + "и ель");
    EXPECT_EQ(DekodStroki(t.decode, ""), "");
}

// A loaded section decodes its goods only when they are read; what it hands
// out is what reading the whole file gives, changes made to an item stay, and
// a file replaced or cut short after loading neither changes the goods read
// before nor makes a later read go wrong.
TEST(OpenRazdel, GoodsDecodedAsTheyAreRead) {
    CatalogueFolder f;
    QStringList offers;
    for (int g = 1; g <= 150; ++g) offers += offer("1", QStringLiteral("Диск %1").arg(g, 3, 10, QChar('0')), "10", "Описание\tномер " + QString::number(g));
    f.import(priceListLines({"<category id=\"1\">А</category>"}, offers));
    const QVector<Tovar> all = f.goods(0);
    ASSERT_EQ(all.size(), 151);

    f.state.TekRazdel = 0;
    OpenRazdel(f.state, f.ui);
    ASSERT_EQ(f.state.Tovary.size(), 151);
    for (const qsizetype i : {150, 1, 77, 0, 100})
        EXPECT_EQ(f.state.Tovary[i].NameTovar + f.state.Tovary[i].Info + f.state.Tovary[i].URL + f.state.Tovary[i].Cena,
                  all[i].NameTovar + all[i].Info + all[i].URL + all[i].Cena) << i;
    f.state.Tovary[5].NameTovar = "changed";
    EXPECT_EQ(f.state.Tovary[5].NameTovar, "changed");
    const QVector<Tovar> copy = f.state.Tovary;
    EXPECT_EQ(copy[5].NameTovar, "changed");
    EXPECT_EQ(copy[149].Info, all[149].Info);

    OpenRazdel(f.state, f.ui);
    const QByteArray full = readAll(f.file("1.dat"));
    QFile file(f.file("1.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(full.size() / 2);
    file.close();
    EXPECT_EQ(f.state.Tovary[1].NameTovar, all[1].NameTovar);
    for (qsizetype i = 0; i < f.state.Tovary.size(); ++i) (void)f.state.Tovary[i].Info;
    EXPECT_EQ(f.state.Tovary[150].NameTovar, "") << "the file no longer holds it";
}
