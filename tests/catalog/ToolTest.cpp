#include "CatalogFixtures.h"
#include "QtPrinters.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {
struct ToolRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun tool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KATALOG_TOOL), args);
    ToolRun r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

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
    EXPECT_TRUE(imported.out.startsWith("sections 2, goods 3, ")) << imported.out.toStdString();
    EXPECT_EQ(imported.out.count('\n'), 1);
    EXPECT_EQ(readAll(f.file("Каталог.ini")), cp(" 1 \r\nМузыка\r\n1\r\n 1 \r\nФильмы\r\n2\r\n 2 \r\n"));

    const ToolRun dumped = tool({"dump", f.state.PathKatalog});
    EXPECT_EQ(dumped.code, 0);
    QList<QJsonObject> objects;
    for (const QByteArray& line : dumped.out.split('\n'))
        if (!line.isEmpty()) objects << QJsonDocument::fromJson(line).object();
    ASSERT_EQ(objects.size(), 5);
    EXPECT_EQ(dumped.out.left(dumped.out.indexOf('\n')),
              QString("{\"section\": 0, \"Name\": \"Музыка\", \"Id\": \"1\", \"Kol\": 1}").toUtf8());
    EXPECT_EQ(objects[2]["section"].toInt(), 1);
    EXPECT_EQ(objects[2]["Name"].toString(), "Фильмы");
    EXPECT_EQ(objects[3]["goods"].toInt(), 1);
    EXPECT_EQ(objects[3]["NameTovar"].toString(), "Брат");
    EXPECT_EQ(objects[3]["Cena"].toString(), "199 RUR");
    EXPECT_EQ(objects[3]["Info"].toString(), "Строка \"в кавычках\"");
    EXPECT_EQ(objects[4]["URL"].toString(), "http://shop.orvex.example/product.php?id=Титаник");
}

TEST(KatalogTool, ImportFailuresExitNonZero) {
    CatalogueFolder f;
    writeAll(f.priceListPath(), crlfLines(workedExample()));
    const ToolRun noFolder = tool({"import", f.priceListPath(), f.state.AppPath + "нет"});
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_TRUE(QString::fromUtf8(noFolder.err).contains("сохранить не возможно.")) << noFolder.err.toStdString();
    const ToolRun noFile = tool({"import", f.state.AppPath + "нет.xml", f.state.PathKatalog});
    EXPECT_EQ(noFile.code, 1);
    EXPECT_TRUE(QString::fromUtf8(noFile.err).contains("не найден."));
    EXPECT_EQ(tool({"import", f.priceListPath()}).code, 2);
}
