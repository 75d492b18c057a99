/*
 * Tests of AnalizBD, which reads a price list line by line and writes a catalogue folder: an
 * index, Каталог.ini, and one .dat section file for each category that has offers. Each test
 * builds the price list with the fixture helpers and writes it to yml.xml in a temporary
 * application folder through CatalogueFolder::import. It then checks the files on disk, the
 * ViewerState counters and section list, and what RecordingUi recorded. Section files are read
 * back through LoadSection via CatalogueFolder::goods, so most checks cover the round trip rather
 * than raw bytes. Failure cases check the message shown and that the earlier catalogue is kept.
 */
#include "tests/catalog/CatalogFixtures.h"
#include "viewer/pages/PageSkeleton.h"
#include "tests/support/QtPrinters.h"
#include "viewer/catalog/Scrambler.h"
#include "textfile/TextFile.h"

#include <QCollator>

namespace {

// The one message every test expects when the import yields no goods: an empty file, offers never
// reached, LF-only line ends, or offers only for unlisted categories.
const QString kNoGoods = QStringLiteral("Информация о дисках не найдена, обратитесь к автору программу.");

// Фильмы (key 2) is listed before Музыка (key 1), yet the index puts Музыка first. Титаник takes
// the default price 350, and Фильмы ends with two goods.
QStringList workedExample() {
    QStringList offers;
    offers += offer("2", "Титаник");
    offers += offer("1", "Кино - Группа крови", "250");
    offers += offer("2", "Брат", "199");
    return priceListLines({"<category id=\"2\">Фильмы</category>", "<category id=\"1\">Музыка</category>"}, offers);
}

// Flattens the sections to "Name|Id|Kol" strings, Kol being the goods count, so a whole section
// list compares in one EXPECT_EQ.
QStringList sectionNames(const ViewerState& s) {
    QStringList out;
    for (const Razdel& r : s.Razdely) out << r.Name + "|" + r.Id + "|" + QString::number(r.Kol);
    return out;
}

}  // namespace

TEST(AnalizBD, WorkedExampleByteForByte) {
    CatalogueFolder f;
    f.import(workedExample());

    // Index layout: the highest section index, then name, key and count for each section. Numbers
    // are written with a blank on each side and every line ends in CR LF.
    EXPECT_EQ(readAll(f.file("Каталог.ini")), cp(" 1 \r\nМузыка\r\n1\r\n 1 \r\nФильмы\r\n2\r\n 2 \r\n"));
    // KolRazdelov is the highest zero-based index, so two sections give 1. KolDiskov sums every
    // section: 1 + 2 = 3.
    EXPECT_EQ(f.state.KolRazdelov, 1);
    EXPECT_EQ(f.state.KolDiskov, 3);
    EXPECT_EQ(sectionNames(f.state), QStringList({"Музыка|1|1", "Фильмы|2|2"}));

    // 2.dat: key number, count, then the records ordered by name; the price is
    // plain, the other three lines scrambled with the file's own table.
    const QByteArray dat = readAll(f.file("2.dat"));
    textfile::TextReader r(dat);
    // The first field is the random key. buildTables(kod) rebuilds from it the same decode table
    // the writer used, so only the key is stored in the file.
    const qint32 kod = qint32(*r.numberField());
    EXPECT_GE(kod, 1);
    EXPECT_LE(kod, scrambler::MaxKodRnd);
    EXPECT_EQ(*r.numberField(), 2);
    const auto decode = scrambler::buildTables(kod).decode;
    QStringList lines;
    while (auto l = r.lineBytes()) lines << (lines.size() % 4 == 0 ? cp1251::decode(*l) : DekodStroki(decode, *l));
    // Брат comes before Титаник by name. Cena joins price and currency with one blank: "199" and
    // "RUR" give "199 RUR".
    EXPECT_EQ(lines, QStringList({"199 RUR", "http://shop.orvex.example/product.php?id=Брат", "Брат", "Описание",
                                  "350 RUR", "http://shop.orvex.example/product.php?id=Титаник", "Титаник",
                                  "Описание"}));
    // The header bytes are exact: blank, key, blank, CR LF, then " 2 " for the count of two
    // records.
    EXPECT_TRUE(dat.startsWith(' ' + QByteArray::number(kod) + " \r\n 2 \r\n"));
    EXPECT_FALSE(dat.contains(cp("Титаник"))) << "names are stored scrambled";
    // Section 0 is Музыка, so index position 0 reads 1.dat.
    EXPECT_EQ(f.names(0), QStringList({"Кино - Группа крови"}));

    // Only the new files are left: no temporary files.
    EXPECT_EQ(f.files(), QStringList({"1.dat", "2.dat", "Каталог.ini"}));

    // A successful import leaves exactly one message page and this exact event sequence, with no
    // message boxes.
    EXPECT_EQ(f.ui.pages, QStringList({pages::MessagePage(f.state, pages::LiteralObrabotka)}));
    EXPECT_EQ(f.ui.events, QStringList({"write", "active 0", "events", "razdel"}));
    EXPECT_TRUE(f.ui.messages.isEmpty());
}

TEST(AnalizBD, CategoryLines) {
    struct Case {
        const char* name;
        QStringList categories;
        QStringList expected;  // Name|Id|Kol of the index
    };
    // Each import has a single offer in category 12, so every listed section has Kol 1. The first
    // id= on a line is taken even inside parentId=, case is ignored, and the character after id=
    // is skipped whatever it is.
    const Case cases[] = {
        {"parentId after id", {"<category id=\"12\" parentId=\"3\">Мультфильмы</category>"}, {"Мультфильмы|12|1"}},
        {"parentId first wins", {"<category parentId=\"12\" id=\"3\">Мультфильмы</category>"}, {"Мультфильмы|12|1"}},
        {"mixed-case ID, any quote after id= skipped", {"<Category ID='12\">Мультфильмы</Category>"}, {"Мультфильмы|12|1"}},
        {"name on a later line", {"<category id=\"12\">", "Мультфильмы</category>"}, {"|12|1"}},
        {"duplicate ids: the first takes all",
         {"<category id=\"12\">Первая</category>", "<category id=\"12\">Вторая</category>"},
         {"Первая|12|1"}},
        {"a category without offers is not listed",
         {"<category id=\"7\">Пустая</category>", "<category id=\"12\">Полная</category>"},
         {"Полная|12|1"}},
    };
    for (const Case& c : cases) {
        CatalogueFolder f;
        f.import(priceListLines(c.categories, offer("12", "Диск")));
        EXPECT_EQ(sectionNames(f.state), c.expected) << c.name;
        // A category with no offers produces no section file.
        EXPECT_FALSE(QFile::exists(f.file("7.dat"))) << c.name;
    }
}

// The reader expects the list's opening and closing tags on lines of their own; sharing a line
// with a category changes what is read.
TEST(AnalizBD, CategoryListLayoutFaults) {
    // "</categories>" on the last category's line: offers are never reached.
    {
        CatalogueFolder f;
        QStringList l = priceListLines({}, offer("1", "Диск"));
        // With </categories> joined to the last category line, the offers section is never
        // entered: no goods message and no files at all.
        l.replace(l.indexOf("</categories>"), "<category id=\"1\">Рок</category></categories>");
        f.import(l);
        EXPECT_EQ(f.ui.messages, QStringList({kNoGoods}));
        EXPECT_EQ(f.ui.events.last(), "razdel");
        EXPECT_TRUE(f.files().isEmpty());
    }
    // "<categories>" on the first category's line: that category is lost.
    {
        CatalogueFolder f;
        QStringList offers = offer("1", "Первый");
        offers += offer("2", "Второй");
        QStringList l = priceListLines({"<category id=\"2\">Поп</category>"}, offers);
        // With <categories> joined to the first category line, Рок is never registered, so offer
        // "Первый" has no section and only Поп remains.
        l.replace(l.indexOf("<categories>"), "<categories><category id=\"1\">Рок</category>");
        f.import(l);
        EXPECT_EQ(sectionNames(f.state), QStringList({"Поп|2|1"}));
    }
}

TEST(AnalizBD, OfferFields) {
    auto lines = [](QStringList offerLines) {
        return priceListLines({"<category id=\"1\">Рок</category>"}, offerLines);
    };
    struct Case {
        const char* name;
        QStringList offerLines;
        QStringList expected;  // Cena|URL|NameTovar|Info of every goods item
    };
    // Rules traced by these cases: an offer takes the seven lines after its marker. A
    // <description> line is not counted, and the line after it becomes Info. Values are kept
    // verbatim, so "<price> 350 </price>" plus RUR gives " 350  RUR". In the short-offer case, the
    // seven lines of offer 1 run through the marker of offer 3 and its categoryId, so "Третий" is
    // the eighth line and is lost.
    const Case cases[] = {
        {"mixed-case tags",
         {"<offer id=\"1\">", "<URL>u</URL>", "<Price>10</Price>", "<CurrencyID>USD</CurrencyID>",
          "<CategoryId>1</CategoryId>", "<NAME>Имя</NAME>", "<Description>", "Текст", "</Description>"},
         {"10 USD|u|Имя|Текст"}},
        {"values verbatim with blanks and entities",
         {"<offer id=\"1\">", "<url> u </url>", "<price> 350 </price>", "<currencyId>RUR</currencyId>",
          "<categoryId>1</categoryId>", "<name>&quot;Имя&quot; </name>"},
         {" 350  RUR| u |&quot;Имя&quot; |"}},
        {"missing currency leaves a trailing blank",
         {"<offer id=\"1\">", "<price>350</price>", "<categoryId>1</categoryId>", "<name>Имя</name>"},
         {"350 ||Имя|"}},
        {"missing category id drops the offer",
         {"<offer id=\"1\">", "<price>1</price>", "<name>Без раздела</name>", "", "", "", "", "",
          "<offer id=\"2\">", "<price>2</price>", "<categoryId>1</categoryId>", "<name>С разделом</name>"},
         {"2 ||С разделом|"}},
        {"description on the tag's line is not taken; the next line is",
         {"<offer id=\"1\">", "<categoryId>1</categoryId>", "<name>Имя</name>",
          "<description>На той же строке</description>", "Следующая строка"},
         {" ||Имя|Следующая строка"}},
        {"the description's line is not one of the seven",
         {"<offer id=\"1\">", "<categoryId>1</categoryId>", "<description>", "<name>Не имя</name>", "x", "x", "x",
          "x", "<name>Седьмая</name>"},
         {" ||Седьмая|<name>Не имя</name>"}},
        {"fields after the seventh line are lost",
         {"<offer id=\"1\">", "<categoryId>1</categoryId>", "<picture>p</picture>", "<picture>p</picture>",
          "<picture>p</picture>", "<picture>p</picture>", "<picture>p</picture>", "<picture>p</picture>",
          "<name>Восьмая</name>"},
         {" |||"}},
        {"a short offer takes the next one's fields and hides its marker",
         {"<offer id=\"1\">", "<categoryId>1</categoryId>", "<offer id=\"2\">", "<name>Второй</name>",
          "<price>5</price>", "</offer>", "<offer id=\"3\">", "<categoryId>1</categoryId>", "<name>Третий</name>"},
         {"5 ||Второй|"}},
        {"the first tag of the table wins on a line",
         {"<offer id=\"1\">", "<categoryId>1</categoryId>", "<name>Имя</name> <price>5</price>"},
         {"Имя</name> <price>5 |||"}},
        // The closing lines of the file are among the seven.
        {"the file ends inside an offer",
         {"<offer id=\"1\">", "<categoryId>1</categoryId>", "<name>Последний</name>"},
         {" ||Последний|"}},
    };
    for (const Case& c : cases) {
        CatalogueFolder f;
        f.import(lines(c.offerLines));
        QStringList got;
        // Sections run from 0 to KolRazdelov inclusive. Element 0 of a loaded section is not a
        // goods item, because the vector holds count + 1 entries, so i starts at 1.
        for (qint32 s = 0; s <= f.state.KolRazdelov; ++s) {
            const auto g = f.goods(s);
            for (qsizetype i = 1; i < g.size(); ++i)
                got << g[i].Cena + "|" + g[i].URL + "|" + g[i].NameTovar + "|" + g[i].Info;
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(AnalizBD, LineEnds) {
    // A lone CR ends a line like CR LF.
    {
        CatalogueFolder f;
        QByteArray bytes = crlfLines(priceListLines({"<category id=\"1\">Рок</category>"}, offer("1", "Диск")));
        // Turning every CR LF into a lone CR must still split lines, so the offer is found.
        bytes.replace("\r\n", "\r");
        f.import(bytes);
        EXPECT_EQ(f.names(0), QStringList({"Диск"}));
    }
    // LF alone never ends a line: a file with LF line ends is one line.
    {
        CatalogueFolder f;
        QByteArray bytes = crlfLines(priceListLines({"<category id=\"1\">Рок</category>"}, offer("1", "Диск")));
        // With LF-only ends the whole file is one line, no tag line is seen, and the no-goods
        // message follows.
        bytes.replace("\r\n", "\n");
        f.import(bytes);
        EXPECT_EQ(f.ui.messages, QStringList({kNoGoods}));
    }
    // A lone LF inside a description stays in the line and is shown as a blank.
    {
        CatalogueFolder f;
        f.import(priceListLines({"<category id=\"1\">Рок</category>"}, offer("1", "Диск", "1", "раз\nдва\tтри")));
        // The "\n" and "\t" sit inside one price-list line, since crlfLines adds only CR LF. The
        // LF is stored as a blank and the tab as code 0.
        EXPECT_EQ(f.goods(0).value(1).Info, QString::fromUtf8("раз два") + QChar(0) + QString::fromUtf8("три"));
    }
}

TEST(AnalizBD, GoodsOrderedByNameThenNumberAsText) {
    CatalogueFolder f;
    QStringList offers;
    // Twelve equal names with prices 1..12 show the tie-break: prices are compared as text, so 10,
    // 11 and 12 sort between 1 and 2.
    for (int i = 1; i <= 12; ++i) offers += offer("1", "Одинаковое", QString::number(i));
    offers += offer("1", "апельсин", "0");
    offers += offer("1", "Яблоко", "0");
    offers += offer("1", "Арбуз", "0");
    f.import(priceListLines({"<category id=\"1\">Рок</category>"}, offers));
    QStringList order;
    // The key is the first three letters plus the price number. "апе" before "Арб" shows letter
    // case does not decide, since п precedes р.
    for (const Tovar& t : f.goods(0).mid(1)) order << t.NameTovar.left(3) + t.Cena.section(' ', 0, 0);
    EXPECT_EQ(order, QStringList({"апе0", "Арб0", "Оди1", "Оди10", "Оди11", "Оди12", "Оди2", "Оди3", "Оди4",
                                  "Оди5", "Оди6", "Оди7", "Оди8", "Оди9", "Ябл0"}));
}

// The expected order follows the original characters: tab (9) before LF (10) before blank (32)
// before letters, even though tab and LF are stored differently.
TEST(AnalizBD, NamesWithControlCodesOrderedAsThePriceListWroteThem) {
    // A tab is stored as code 0 and a line feed as a blank; the goods are
    // still ordered by their names as the price list gave them, where a tab
    // comes before a line feed and both before a blank and any letter.
    const QString p = QString::fromUtf8("Хиты "), s = QString::fromUtf8(": сборник");
    CatalogueFolder f;
    f.import(priceListLines({"<category id=\"1\">Рок</category>"},
                            offer("1", p + "ab" + s) + offer("1", p + "a b" + s) + offer("1", p + "a\nc" + s) +
                                offer("1", p + "a\td" + s) + offer("1", "яя") + offer("1", "я\tя")));
    EXPECT_EQ(f.names(0), QStringList({p + "a" + QChar(0) + "d" + s, p + "a c" + s, p + "a b" + s, p + "ab" + s,
                                       QString::fromUtf8("я") + QChar(0) + QString::fromUtf8("я"), "яя"}));
}

// 40000 goods exceed 32,767, the largest signed 16-bit value, in one section.
TEST(AnalizBD, SectionsBeyondTheOldLimit) {
    // More than 32,767 goods in one section are written and ordered like any other.
    CatalogueFolder f;
    const int n = 40000;
    QByteArray bytes = crlfLines(priceListLines({"<category id=\"1\">Рок</category>"}, {}));
    // The 10 is the length of "<offers>\r\n", so the offers go right after that line.
    const qsizetype at = bytes.indexOf("<offers>\r\n") + 10;
    QByteArray offers;
    // Offers are added in descending order with five-digit zero padding, so text order equals
    // number order. Slot i must then hold URL u0000i.
    for (int i = n; i >= 1; --i) {
        const QByteArray num = QByteArray::number(i).rightJustified(5, '0');
        offers += "<offer id=\"" + num + "\">\r\n<categoryId>1</categoryId>\r\n<name>" + cp("Диск ") + num +
                  "</name>\r\n<url>u" + num + "</url>\r\n<price>1</price>\r\n<currencyId>RUR</currencyId>\r\n"
                  "</offer>\r\n\r\n";
    }
    bytes.insert(at, offers);
    f.import(bytes);
    ASSERT_EQ(f.state.KolDiskov, n);
    const auto g = f.goods(0);
    ASSERT_EQ(g.size(), n + 1);
    for (int i = 1; i <= n; ++i) ASSERT_EQ(g[i].URL, "u" + QString::number(i).rightJustified(5, '0')) << i;
}

// A second import replaces the state completely. The old 1.dat and 2.dat are not removed but are
// no longer in the index.
TEST(AnalizBD, SecondImportStartsFresh) {
    CatalogueFolder f;
    f.import(workedExample());
    f.import(priceListLines({"<category id=\"9\">Джаз</category>"}, offer("9", "Один")));
    EXPECT_EQ(sectionNames(f.state), QStringList({"Джаз|9|1"}));
    EXPECT_EQ(f.state.KolDiskov, 1);
    // Earlier section files stay on disk, unlisted.
    EXPECT_EQ(f.files(), QStringList({"1.dat", "2.dat", "9.dat", "Каталог.ini"}));
}

// A good catalogue is made first so that each failing import can be checked against it: the index
// bytes and KolDiskov must not change.
TEST(AnalizBD, PriceListThatCannotBeRead) {
    CatalogueFolder f;
    f.import(workedExample());
    const QByteArray index = readAll(f.file("Каталог.ini"));

    const QString missing = f.state.AppPath + "нет.xml";
    const QString noFolder = f.state.AppPath + "нет/yml.xml";
    struct Case {
        QString path;
        QString message;
    };
    // A missing file is reported as not found. A path under a missing folder, or a folder path, is
    // reported as not openable. Each case shows one critical message.
    const Case cases[] = {
        {missing, "Файл \"" + missing + "\" не найден."},
        {noFolder, "Файл \"" + noFolder + "\" открыть не возможно."},
        {f.state.AppPath, "Файл \"" + f.state.AppPath + "\" открыть не возможно."},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        AnalizBD(f.state, ui, c.path);
        EXPECT_EQ(ui.messages, QStringList({c.message}));
        EXPECT_EQ(ui.icons, QList<ViewerUi::Icon>({ViewerUi::Icon::Critical}));
        EXPECT_EQ(ui.events.last(), "razdel");
    }
    // Nothing at all, or nothing that belongs to a listed category.
    for (const QByteArray& bytes :
         {QByteArray(), crlfLines(priceListLines({"<category id=\"1\">Рок</category>"}, offer("2", "Чужой")))}) {
        RecordingUi ui;
        // Overwrites yml.xml before each run, so the second byte array replaces the first.
        writeAll(f.priceListPath(), bytes);
        AnalizBD(f.state, ui, f.priceListPath());
        EXPECT_EQ(ui.messages, QStringList({kNoGoods}));
        EXPECT_EQ(ui.events.last(), "razdel");
    }
    // After five failed imports the index and the goods total are unchanged.
    EXPECT_EQ(readAll(f.file("Каталог.ini")), index);
    EXPECT_EQ(f.state.KolDiskov, 3);
}

TEST(AnalizBD, MissingCatalogueFolderIsReported) {
    CatalogueFolder f;
    // With the catalogue folder removed, saving fails. The message names the folder, the folder is
    // not recreated, and KolRazdelov is -1, meaning no sections.
    QDir(f.state.PathKatalog).removeRecursively();
    f.import(workedExample());
    EXPECT_EQ(f.ui.messages, QStringList({"Файл \"" + f.state.PathKatalog + "\" сохранить не возможно."}));
    EXPECT_FALSE(QFileInfo::exists(f.state.PathKatalog)) << "the folder is never created";
    EXPECT_EQ(f.state.KolRazdelov, -1);
    EXPECT_EQ(f.ui.events.last(), "razdel");
}

TEST(AnalizBD, SectionThatCannotBeWrittenIsLeftOut) {
    CatalogueFolder f;
    // Something that is not a file stands where 1.dat must go; and a key that
    // would name a file outside the folder.
    QDir(f.state.PathKatalog).mkdir("1.dat");
    // A category key "../x" would make its section path leave the folder. Its offer is inserted
    // right after <offers>.
    QStringList l = workedExample();
    l.insert(l.indexOf("</categories>"), "<category id=\"../x\">Чужая</category>");
    const qsizetype offersAt = l.indexOf("<offers>") + 1;
    const QStringList extra = offer("../x", "Взлом");
    for (qsizetype i = 0; i < extra.size(); ++i) l.insert(offersAt + i, extra[i]);
    f.import(l);

    // Both are left out and named in one message, in price-list order.
    EXPECT_EQ(f.ui.messages, QStringList({"Файл \"" + f.file("1.dat") + "\" сохранить не возможно.\n"
                                          "Файл \"" + f.file("../x.dat") + "\" сохранить не возможно."}));
    // Only Фильмы is indexed, with highest index 0. KolDiskov drops to 2 because Музыка's one
    // offer is left out with its section.
    EXPECT_EQ(readAll(f.file("Каталог.ini")), cp(" 0 \r\nФильмы\r\n2\r\n 2 \r\n"));
    EXPECT_EQ(f.state.KolDiskov, 2);
    EXPECT_EQ(f.files(), QStringList({"1.dat", "2.dat", "Каталог.ini"}));
    EXPECT_TRUE(QFileInfo(f.file("1.dat")).isDir());
    // No x.dat is written beside the catalogue folder.
    EXPECT_FALSE(QFileInfo::exists(f.state.AppPath + "x.dat"));
}

TEST(AnalizBD, FailedIndexLeavesThePreviousCatalogue) {
    CatalogueFolder f;
    f.import(priceListLines({"<category id=\"2\">Старый</category>"}, offer("2", "Старый диск")));
    const QByteArray index = readAll(f.file("Каталог.ini"));
    const QByteArray section = readAll(f.file("2.dat"));
    ASSERT_FALSE(index.isEmpty());

    // The index may not be changed: a rename would replace it all the same.
    QFile::setPermissions(f.file("Каталог.ini"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Fresh recorder, so only this import's messages are counted.
    f.ui = RecordingUi();
    f.import(workedExample());
    // A read-only index makes the save fail. The old index and 2.dat must stay byte for byte, no
    // new 1.dat may appear, and the state keeps the old section.
    EXPECT_EQ(f.ui.messages, QStringList({"Файл \"" + f.file("Каталог.ini") + "\" сохранить не возможно."}));
    EXPECT_EQ(readAll(f.file("Каталог.ini")), index);
    EXPECT_EQ(readAll(f.file("2.dat")), section);
    EXPECT_EQ(f.files(), QStringList({"2.dat", "Каталог.ini"}));
    EXPECT_EQ(sectionNames(f.state), QStringList({"Старый|2|1"}));
    EXPECT_EQ(f.ui.events.last(), "razdel");
}

// UTF-8 is recognised from the encoding attribute, from a BOM with no declaration, and from single
// quotes with blanks around =. Characters that windows-1251 lacks become decimal references, such
// as 日 becoming &#26085;. Ё, — and € pass through unchanged.
TEST(AnalizBD, Utf8PriceListsAreConverted) {
    const QStringList lines = priceListLines({"<category id=\"1\">Рок</category>"},
                                             offer("1", "Ёлка 日本 — €", "1", "Описание ★"));
    QByteArray utf8;
    for (const QString& l : lines) utf8 += l.toUtf8() + "\r\n";
    const QByteArray declared = QByteArray(utf8).replace("windows-1251", "UTF-8");
    const QByteArray withBom = "\xEF\xBB\xBF" + QByteArray(utf8).replace(" encoding=\"windows-1251\"", "");
    const QByteArray singleQuoted = QByteArray(utf8).replace("encoding=\"windows-1251\"", "encoding = 'utf-8'");
    for (const QByteArray& bytes : {declared, withBom, singleQuoted}) {
        CatalogueFolder f;
        f.import(bytes);
        ASSERT_EQ(f.state.KolRazdelov, 0);
        EXPECT_EQ(f.state.Razdely[0].Name, "Рок");
        const Tovar t = f.goods(0).value(1);
        EXPECT_EQ(t.NameTovar, "Ёлка &#26085;&#26412; — €");
        EXPECT_EQ(t.Info, "Описание &#9733;");
    }
    // A windows-1251 file is read as it is, whatever its bytes would mean in UTF-8.
    CatalogueFolder f;
    // The file still declares windows-1251, so the bytes C3 A9 are read as two windows-1251
    // letters, "Г©", with no warning.
    f.import(crlfLines(lines).replace(cp("日本"), "\xC3\xA9"));
    EXPECT_EQ(f.goods(0).value(1).NameTovar, "Ёлка Г© — €");
    EXPECT_TRUE(f.ui.messages.isEmpty());
}

TEST(AnalizBD, Utf8PriceListWithAFewDamagedBytesIsReadAsUtf8AndTheUserIsToldOnce) {
    QStringList offers;
    // Twenty offers give hundreds of valid letters, so two bad bytes remain a small share of the
    // file.
    for (int g = 1; g <= 20; ++g) offers += offer("1", QStringLiteral("Пластинка №%1").arg(g), "1", "Описание альбома");
    QByteArray utf8;
    for (const QString& l : priceListLines({"<category id=\"1\">Рок</category>"}, offers))
        utf8 += l.toUtf8() + "\r\n";
    utf8.replace("windows-1251", "UTF-8");
    // Two damaged bytes among hundreds of letters: a cut letter and a stray byte.
    auto damageFirst = [&](const QByteArray& what, const QByteArray& with) {
        utf8.replace(utf8.indexOf(what), what.size(), with);
    };
    // Replaces "№3" with a lone lead byte 0xD0, which becomes "?" in that name.
    damageFirst("<name>Пластинка №3<", "<name>Пластинка \xD0<");
    // 0xFF is never valid in UTF-8. Only the first "альбома" is damaged, so exactly one Info reads
    // "альб?ма".
    damageFirst("альбома", "альб\xFFма");

    CatalogueFolder f;
    f.import(utf8);
    ASSERT_EQ(f.state.KolRazdelov, 0);
    EXPECT_EQ(f.state.Razdely[0].Name, "Рок");
    EXPECT_TRUE(f.names(0).contains("Пластинка ?"));
    QStringList infos;
    for (const Tovar& t : f.goods(0)) infos << t.Info;
    EXPECT_EQ(infos.count("Описание альб?ма"), 1);
    // Both replacements are reported in a single message with the count 2.
    EXPECT_EQ(f.ui.messages, QStringList{"В файле \"" + f.priceListPath() +
                                         "\" заменено знаком \"?\" неверных последовательностей UTF-8: 2."});
}
