/*
 * Runs the catalogue maintainer tool as a separate process and checks its exit code, stdout and
 * stderr, and the files it leaves in a temporary catalogue folder. Each test writes a small price
 * list with CRLF line ends and runs "import" on it. It then compares the catalogue files byte for
 * byte, or runs "dump" or "page" on the result. As the assertions show, exit code 0 means success,
 * 1 a failure the tool reports on stderr, and 2 a command line it rejects.
 */
#include "tests/catalog/CatalogFixtures.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>

namespace {
// code stays -1 when the run times out or does not end normally, so a hang or crash fails any
// check for 0, 1 or 2.
struct ToolRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the tool ends and only then reads its output. stdout and stderr are kept apart, so
// the tests can check the summary and the error text separately.
ToolRun tool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KATALOG_TOOL), args);
    ToolRun r;
    // False means the tool did not finish within 60000 ms or could not start; the run then reports
    // code -1 and empty output.
    if (!p.waitForFinished(60000)) return r;
    // A crashed run maps to -1, so its exit code is never read as a result.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Three goods in two categories, declared "2" before "1". One good has no price, and one has an
// info text with double quotes, which the dump must escape in its JSON.
QStringList workedExample() {
    QStringList offers;
    offers += offer("2", "Титаник");
    offers += offer("1", "Кино - Группа крови", "250");
    offers += offer("2", "Брат", "199", "Строка \"в кавычках\"");
    return priceListLines({"<category id=\"2\">Фильмы</category>", "<category id=\"1\">Музыка</category>"}, offers);
}
}  // namespace

TEST(KatalogTool, ImportAndDump) {
    CatalogueFolder f;
    writeAll(f.priceListPath(), crlfLines(workedExample()));
    const ToolRun imported = tool({"import", f.priceListPath(), f.state.PathKatalog});
    EXPECT_EQ(imported.code, 0) << imported.err.toStdString();
    // The summary begins with 2 sections and 3 goods; the rest of the line is not checked, but the
    // next check allows exactly one line.
    EXPECT_TRUE(imported.out.startsWith("sections 2, goods 3, ")) << imported.out.toStdString();
    EXPECT_EQ(imported.out.count('\n'), 1);
    // Музыка comes first in the file although its category is declared second in the price list.
    EXPECT_EQ(readAll(f.file("Каталог.ini")), cp(" 1 \r\nМузыка\r\n1\r\n 1 \r\nФильмы\r\n2\r\n 2 \r\n"));

    const ToolRun dumped = tool({"dump", f.state.PathKatalog});
    EXPECT_EQ(dumped.code, 0);
    QList<QJsonObject> objects;
    // dump writes one JSON object per line; the empty piece after the final newline is skipped.
    for (const QByteArray& line : dumped.out.split('\n'))
        if (!line.isEmpty()) objects << QJsonDocument::fromJson(line).object();
    // 2 sections plus 3 goods. Each section is followed by its goods, so Фильмы sits at index 2
    // and its two goods at 3 and 4.
    ASSERT_EQ(objects.size(), 5);
    // Compared as raw bytes to fix the key order and the ", " and ": " spacing, which parsing the
    // JSON would hide.
    EXPECT_EQ(dumped.out.left(dumped.out.indexOf('\n')),
              QString("{\"section\": 0, \"Name\": \"Музыка\", \"Id\": \"1\", \"Kol\": 1}").toUtf8());
    EXPECT_EQ(objects[2]["section"].toInt(), 1);
    EXPECT_EQ(objects[2]["Name"].toString(), "Фильмы");
    EXPECT_EQ(objects[3]["goods"].toInt(), 1);
    EXPECT_EQ(objects[3]["NameTovar"].toString(), "Брат");
    EXPECT_EQ(objects[3]["Cena"].toString(), "199 RUR");
    EXPECT_EQ(objects[3]["Info"].toString(), "Строка \"в кавычках\"");
    // The good's name stays in the URL as plain Cyrillic, not percent-encoded.
    EXPECT_EQ(objects[4]["URL"].toString(), "http://shop.orvex.example/product.php?id=Титаник");
}

TEST(KatalogTool, ImportFailuresExitNonZero) {
    CatalogueFolder f;
    writeAll(f.priceListPath(), crlfLines(workedExample()));
    // This folder is never created, so the import has nowhere to save and must fail with 1.
    const ToolRun noFolder = tool({"import", f.priceListPath(), f.state.AppPath + "нет"});
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_TRUE(QString::fromUtf8(noFolder.err).contains("сохранить не возможно.")) << noFolder.err.toStdString();
    const ToolRun noFile = tool({"import", f.state.AppPath + "нет.xml", f.state.PathKatalog});
    EXPECT_EQ(noFile.code, 1);
    EXPECT_TRUE(QString::fromUtf8(noFile.err).contains("не найден."));
    // With the catalogue folder missing from the arguments, the tool reports a usage error (2),
    // not a failure (1).
    EXPECT_EQ(tool({"import", f.priceListPath()}).code, 2);
}

TEST(KatalogTool, PagesAsTheViewerWritesThem) {
    CatalogueFolder f;
    writeAll(f.priceListPath(), crlfLines(workedExample()));
    ASSERT_EQ(tool({"import", f.priceListPath(), f.state.PathKatalog}).code, 0);

    const ToolRun razdel = tool({"page", f.state.PathKatalog, "razdel"});
    EXPECT_EQ(razdel.code, 0);
    EXPECT_TRUE(razdel.out.startsWith("<html><style>.link{TEXT-DECORATION:  none;}"));
    // Link targets count sections from 0 (razd0, razd1), while the text counts from "1)" and gives
    // each section's goods count in brackets.
    EXPECT_TRUE(razdel.out.endsWith(
        cp("<td class='zag'>Список разделов</td></table><table><td><a class='link' href='http://www.razd0'>1) Музыка (1)"
           "</a><br><a class='link' href='http://www.razd1'>2) Фильмы (2)</a><br></td></table><table><td class='txt'>"
           "Общее количество дисков: 3</td></table></center></body></html>")))
        << razdel.out.toStdString();

    const QString style = f.state.AppPath + "Мой.stl";
    writeAll(style, cp("[lumeno_style]\r\n\r\n\r\n0\r\n1\r\n12\r\nnavy\r\nArial\r\n1\r\n0\r\n18\r\n\r\n\r\n0\r\n0\r\n"
                       "10\r\n\r\n\r\n0\r\n0\r\n10\r\ngreen\r\nred\r\n"));
    // "1" "1" picks section 1 counted from 0, which is Фильмы as razd1 above. The style file
    // replaces the default sizes, font and the link and hover colours in the style sheet.
    const ToolRun tovary = tool({"page", f.state.PathKatalog, "--style", style, "tovary", "1", "1"});
    EXPECT_EQ(tovary.code, 0);
    EXPECT_TRUE(tovary.out.startsWith(
        "<html><style>.txt{ FONT-SIZE: 18pt; FONT-FAMILY: Arial; color:navy; font-style:oblique; }.link{TEXT-DECORATION:"
        "  none;color:green}.zag{ FONT-SIZE: 12pt; FONT-WEIGHT: bold; } a:hover{color:red}</style>"))
        << tovary.out.toStdString();
    EXPECT_TRUE(tovary.out.contains(
        cp("1) <a class='link' href='http://www.tova1'>Брат</a> - Строка \"в кавычках\" <i>Цена: 199 RUR</i><br>")));
    // Without --search the goods page has no link to the search results.
    EXPECT_FALSE(tovary.out.contains("http://www.foun"));

    // "БРАТ" finds Брат, so the match ignores case for Cyrillic. The results page links its hit as
    // tovf0, counted from 0.
    const ToolRun found = tool({"page", f.state.PathKatalog, "--search", "БРАТ", "found", "1"});
    EXPECT_EQ(found.code, 0);
    EXPECT_TRUE(found.out.contains(cp("Список найденного (1)")));
    EXPECT_TRUE(found.out.contains(cp("1) <a class='link' href='http://www.tovf0'>Брат</a> - ")));
    const ToolRun searched = tool({"page", f.state.PathKatalog, "--search", "брат", "tovary", "1", "1"});
    EXPECT_TRUE(searched.out.contains("http://www.foun"));

    // A results page without a search and a section index past the two sections both fail with 1;
    // an unknown page name is a usage error (2).
    EXPECT_EQ(tool({"page", f.state.PathKatalog, "found", "1"}).code, 1);
    EXPECT_EQ(tool({"page", f.state.PathKatalog, "tovary", "5", "1"}).code, 1);
    EXPECT_EQ(tool({"page", f.state.PathKatalog, "sideways"}).code, 2);
}

// The folders from two seeded imports must match file for file; the unseeded one shares only
// Каталог.ini with them.
TEST(KatalogTool, KeySeedMakesTheSameFilesAndUsersImportsStayRandom) {
    // The shipped demo catalogue is imported with a fixed key seed, so that
    // every build makes the same files; without it each import draws new keys.
    auto files = [](const QString& folder) {
        QMap<QString, QByteArray> all;
        // Only plain files are read, keyed by name; subfolders are ignored.
        for (const QString& name : QDir(folder).entryList(QDir::Files)) all.insert(name, readAll(folder + name));
        return all;
    };
    const QString demo = QStringLiteral(KATALOG_SOURCE_DIR "/dist/demo/yml.xml");
    CatalogueFolder a, b, c;
    for (CatalogueFolder* f : {&a, &b}) {
        const ToolRun run = tool({"import", "--key-seed", "20070415", demo, f->state.PathKatalog});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
    }
    ASSERT_EQ(tool({"import", demo, c.state.PathKatalog}).code, 0);
    const auto seeded = files(a.state.PathKatalog);
    // More than two files, so the equality checks below compare more than a nearly empty folder.
    ASSERT_GT(seeded.size(), 2);
    EXPECT_EQ(files(b.state.PathKatalog), seeded);
    const auto random = files(c.state.PathKatalog);
    EXPECT_EQ(random.value("Каталог.ini"), seeded.value("Каталог.ini"));
    EXPECT_NE(random, seeded);

    // A seed that is not a number is rejected as a usage error.
    EXPECT_EQ(tool({"import", "--key-seed", "x", demo, c.state.PathKatalog}).code, 2);
}
