// The maintainer tool's search command on a small catalogue folder.

#include "tests/search/SectionFiles.h"

#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
};

// This runs KATALOG_TOOL with "search" and the arguments, waits up to 30 seconds and returns the
// exit code and the standard output.
ToolRun runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KATALOG_TOOL), QStringList{"search"} + args);
    p.waitForFinished(30000);
    return {p.exitCode(), p.readAllStandardOutput()};
}

}  // namespace

TEST(SearchTool, PrintsFoundGoodsAsJsonLines) {
    QTemporaryDir dir;
    // The Cyrillic folder name checks that the tool opens a path outside ASCII.
    const QString folder = dir.path() + "/" + QString::fromUtf16(u"Каталог");
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray index;
    textfile::appendNumberLine(index, 1);
    // Section 12 is listed before 7, and the expected output follows this order rather than
    // numeric order.
    for (const char* id : {"12", "7"}) {
        textfile::appendTextLine(index, QString("Section %1").arg(id));
        textfile::appendTextLine(index, QString(id));
        textfile::appendNumberLine(index, 1);
    }
    ASSERT_TRUE(textfile::writeFile(folder + QString::fromUtf16(u"/Каталог.ini"), index));
    ASSERT_TRUE(textfile::writeFile(folder + "/12.dat",
                                    sectionBytes({{"Диск \"Лето\" \\ 2", "Звук\tи свет", "99 RUR", "http://a/1"}})));
    ASSERT_TRUE(textfile::writeFile(folder + "/7.dat", sectionBytes({{"Зима", "лето", "1 USD", "http://a/2"}})));

    const ToolRun all = runTool({folder, QString::fromUtf16(u"ЛЕТО")});
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(QString::fromUtf8(all.out),
              QString::fromUtf16(
                  u"{\"goods\": 1, \"Cena\": \"99 RUR\", \"URL\": \"http://a/1\", "
                  u"\"NameTovar\": \"Диск \\\"Лето\\\" \\\\ 2\", \"Info\": \"Звук\\u0000и свет\"}\n"
                  u"{\"goods\": 2, \"Cena\": \"1 USD\", \"URL\": \"http://a/2\", \"NameTovar\": \"Зима\", "
                  u"\"Info\": \"лето\"}\n"));

    // Scope 1 looks only at names and finds the disc; scope 2 looks only at descriptions and finds
    // "Зима".
    EXPECT_EQ(runTool({folder, QString::fromUtf16(u"лето"), "1"}).out.count('\n'), 1);
    EXPECT_EQ(runTool({folder, QString::fromUtf16(u"лето"), "2"}).out.count('\n'), 1);
    const ToolRun none = runTool({folder, QString::fromUtf16(u"осень")});
    EXPECT_EQ(none.exitCode, 0);
    // Finding nothing still exits with 0 and prints nothing.
    EXPECT_TRUE(none.out.isEmpty());

    // A scope of 3 or a missing search text exits with 2; a folder that cannot be read exits with
    // 1.
    EXPECT_EQ(runTool({folder, "x", "3"}).exitCode, 2);
    EXPECT_EQ(runTool({folder}).exitCode, 2);
    EXPECT_EQ(runTool({dir.path() + "/missing", "x"}).exitCode, 1);
}
