// The catalogue switch with real processes: killed at chosen points, stopped
// while a second import comes, run as a user who may not change the files, and
// the maintainer tool's command-line edges.
#include "tests/catalog/CatalogFixtures.h"
#include "tests/catalog/ToolRunner.h"
#include "viewer/catalog/CatalogueCommit.h"
#include "tests/support/QtPrinters.h"

#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

// An effective uid of 0 means root, which decides whether the permission test changes owners or
// uses owner permission bits.
bool isRoot() { return ::geteuid() == 0; }

}  // namespace

TEST(CatalogueSwitch, KilledImportReadsAsTheOldOrTheNewCatalogue) {
    CatalogueFolder f;
    const QString folder = f.state.PathKatalog;
    const QString oldList = f.state.AppPath + "old.xml", newList = f.state.AppPath + "new.xml";
    writeAll(oldList, crlfLines(catalogueLines(30, "Старый")));
    writeAll(newList, crlfLines(catalogueLines(40, "Новый")));

    // The old catalogue's files and dump output are the state a case that reads as old must match.
    ASSERT_EQ(tool({"import", oldList, folder}).code, 0);
    const auto oldFiles = catalogueFiles(folder);
    const QByteArray oldDump = tool({"dump", folder}).out;

    // The new catalogue as an import that is not interrupted writes it.
    CatalogueFolder reference;
    // An import in a separate folder that is not killed gives the index and dump that a case
    // reading as new must match.
    ASSERT_EQ(tool({"import", newList, reference.state.PathKatalog}).code, 0);
    const QByteArray newIndex = readAll(reference.file("Каталог.ini"));
    const QByteArray newDump = tool({"dump", reference.state.PathKatalog}).out;

    struct Case {
        QString point;
        bool asNew;
        QString recoveryKilledAt;  // the completion by the next reader is killed too
    };
    // 41 renames: 40 sections, then the index.
    const Case cases[] = {{"staged", false, {}},   {"journal", true, {}},  {"rename:1", true, {}},
                          {"rename:20", true, {}}, {"rename:41", true, {}}, {"renamed", true, {}},
                          {"rename:10", true, "rename:30"}};
    // Each case restores the old files, then kills the import at the point named in
    // KATALOG_TEST_KILL_AT. It must crash without printing counts. Killed at "staged" it reads as
    // old; from "journal" on it reads as new, since the next reader completes the switch.
    for (const Case& c : cases) {
        restore(folder, oldFiles);
        const ToolRun killed = tool({"import", newList, folder}, withEnv("KATALOG_TEST_KILL_AT=" + c.point));
        ASSERT_TRUE(killed.crashed) << c.point.toStdString();
        EXPECT_TRUE(killed.out.isEmpty());

        // Here the completion is itself killed at rename:30 after the import died at rename:10,
        // and the dump that follows must still end with the new catalogue.
        if (!c.recoveryKilledAt.isEmpty()) {
            ASSERT_TRUE(tool({"dump", folder}, withEnv("KATALOG_TEST_KILL_AT=" + c.recoveryKilledAt)).crashed);
        }

        // dump, like every reader, first completes what the journal holds.
        const ToolRun dumped = tool({"dump", folder});
        EXPECT_EQ(dumped.code, 0);
        EXPECT_EQ(dumped.out, c.asNew ? newDump : oldDump) << c.point.toStdString();
        if (c.asNew) {
            EXPECT_EQ(readAll(f.file("Каталог.ini")), newIndex) << c.point.toStdString();
        } else {
            const auto now = catalogueFiles(folder);
            // The old case is checked over every file, not only through dump.
            EXPECT_TRUE(now == oldFiles) << c.point.toStdString() << ": the old catalogue byte for byte";
        }
        // After dump has run, no journal file is left in any case.
        EXPECT_FALSE(QFileInfo::exists(f.file(catalogue::JournalFileName)));

        // The next import clears what the killed one left.
        ASSERT_EQ(tool({"import", oldList, folder}).code, 0);
        // Files prefixed "~import-" left by the killed run must be gone after this import.
        for (const QString& name : f.files()) EXPECT_FALSE(name.startsWith("~import-")) << name.toStdString();
    }
}

TEST(CatalogueSwitch, SecondImportIsRefusedWhileTheFirstRuns) {
    CatalogueFolder f;
    const QString folder = f.state.PathKatalog;
    const QString first = f.state.AppPath + "first.xml", second = f.state.AppPath + "second.xml";
    writeAll(first, crlfLines(catalogueLines(25, "Первый")));
    writeAll(second, crlfLines(catalogueLines(5, "Второй")));

    // The first import stops itself with its files written, holding the lock.
    QProcess running;
    prepare(running, {"import", first, folder}, withEnv("KATALOG_TEST_STOP_AT=staged"));
    ASSERT_TRUE(running.waitForStarted());
    const qint64 pid = running.processId();
    // Reads /proc/PID/stat. The state letter comes two characters after the last ')', because the
    // command name in parentheses may itself hold ')', and "T" marks a stopped process.
    auto stopped = [&] {
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray line = stat.readAll();
        return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
    };
    // Polls at most 600 times, 50 ms apart: about 30 seconds.
    for (int i = 0; i < 600 && !stopped(); ++i) QThread::msleep(50);
    ASSERT_TRUE(stopped());
    const auto during = catalogueFiles(folder);

    // The second import must exit 1 with the one message, print nothing on stdout and leave the
    // files as they were.
    const ToolRun refused = tool({"import", second, folder});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.isEmpty()) << "no counts of a catalogue it did not write";
    EXPECT_EQ(QString::fromUtf8(refused.err).trimmed(),
              "Каталог сейчас обновляет другая копия программы. Дождитесь окончания и повторите обновление.");
    EXPECT_TRUE(catalogueFiles(folder) == during) << "the refused import wrote nothing";

    ::kill(pid_t(pid), SIGCONT);
    ASSERT_TRUE(running.waitForFinished(60000));
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_TRUE(running.readAllStandardOutput().startsWith("sections 25, goods 50, "));
    ViewerState state;
    LoadCatalogueFolder(state, folder);
    EXPECT_EQ(state.KolDiskov, 50);
}

TEST(CatalogueSwitch, FilesTheUserMayNotChangeAreKept) {
    // As root the files belong to root and the tool runs as nobody; otherwise
    // they are made read-only for their owner.
    const bool root = isRoot();
    struct Case {
        const char* name;
        bool folderWritable;
        int newSections;
        QStringList named;  // the files the one message names, all of them
    };
    // The old catalogue has 3 sections, so the first case expects one message for each of
    // 1.dat..3.dat and for the index. The other cases expect the one folder message.
    const Case cases[] = {
        {"protected files in a folder the user may write", true, 3,
         {"1.dat", "2.dat", "3.dat", "Каталог.ini"}},
        {"a folder that takes no new files", false, 20, {}},
        {"a lock left by a dead process in a folder that takes no new files", false, 20, {}},
    };
    for (const Case& c : cases) {
        CatalogueFolder f;
        const QString folder = f.state.PathKatalog;
        const QString list = f.state.AppPath + "new.xml";
        writeAll(f.priceListPath(), crlfLines(catalogueLines(3, "Старый")));
        ASSERT_EQ(tool({"import", f.priceListPath(), folder}).code, 0);
        writeAll(list, crlfLines(catalogueLines(c.newSections, "Новый")));
        // Its holder is gone; what the file says is only for people to read.
        const bool staleLock = QByteArrayView(c.name).startsWith("a lock left");
        if (staleLock) {
            // The lock names a process number, but the test expects the refusal to speak of the
            // folder, not of a running copy.
            writeAll(f.file(catalogue::LockFileName), "4242\r\n");
            if (root) {
                ASSERT_EQ(::chown(QFile::encodeName(f.file(catalogue::LockFileName)).constData(), 65534, 65534), 0);
            }
        }
        auto before = snapshot(folder);
        // The lock file is left out of both snapshots; the other files must match byte for byte.
        before.remove(catalogue::LockFileName);

        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        // The application folder is made read-and-enter only too.
        QFile::setPermissions(f.state.AppPath, readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        if (root) {
            // As root: a writable folder, or a read-only folder whose files get another owner.
            // Without root: read-only files in a writable folder, or a folder only its owner may
            // read and enter.
            QFile::setPermissions(folder, c.folderWritable ? QFile::Permissions(0x7777) : readOnly | QFile::ExeOwner |
                                                                                       QFile::ExeGroup | QFile::ExeOther);
            if (!c.folderWritable) {  // files nobody may write, in a folder only root may change
                for (const QString& name : f.files())
                    ASSERT_EQ(::chown(QFile::encodeName(f.file(name)).constData(), 65534, 65534), 0);
            }
        } else if (c.folderWritable) {
            for (const QString& name : f.files()) QFile::setPermissions(f.file(name), readOnly);
        } else {
            QFile::setPermissions(folder, readOnly | QFile::ExeOwner);
        }

        Options options;
        // As root the tool runs as nobody, because root is not held back by permission bits.
        options.asNobody = root;
        const ToolRun r = tool({"import", list, folder}, options);
        // Permissions are restored right after the run and before any check, so the folder stays
        // removable whatever the checks find.
        QFile::setPermissions(folder, QFile::Permissions(0x7777));
        QFile::setPermissions(f.state.AppPath, QFile::Permissions(0x7777));
        EXPECT_EQ(r.code, 1) << c.name << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.name;
        auto after = snapshot(folder);
        after.remove(catalogue::LockFileName);
        EXPECT_TRUE(after == before) << c.name << ": kept byte for byte";
        // The stderr lines must equal the expected list exactly, in order.
        const QStringList lines = QString::fromUtf8(r.err).trimmed().split('\n');
        if (!c.named.isEmpty()) {
            QStringList expected;
            for (const QString& name : c.named) expected << "Файл \"" + folder + name + "\" сохранить не возможно.";
            EXPECT_EQ(lines, expected) << c.name;
        } else {  // no lock can be made there: refused, naming the folder
            EXPECT_EQ(lines, QStringList{"В папку \"" + folder + "\" записать не возможно."}) << c.name;
        }
    }
}

TEST(KatalogToolEdges, CommandLine) {
    CatalogueFolder f;
    writeAll(f.priceListPath(), crlfLines(catalogueLines(2, "Диск")));
    const QString folder = f.state.PathKatalog;

    // Both help forms exit 0, print usage beginning with the import synopsis and write nothing to
    // stderr.
    for (const char* help : {"--help", "-h"}) {
        const ToolRun r = tool({help});
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.out.startsWith("usage:\n  katalog_tool import [--key-seed N] PRICE_LIST CATALOGUE_FOLDER\n"));
        EXPECT_TRUE(r.err.isEmpty());
    }

    // A folder without an index: every command says the same.
    for (const QString command : {"dump", "search", "page"}) {
        QStringList args{command, folder};
        if (command == "search") args << "x";
        if (command == "page") args << "razdel";
        const ToolRun r = tool(args);
        EXPECT_EQ(r.code, 1) << command.toStdString();
        EXPECT_EQ(QString::fromUtf8(r.err),
                  "katalog_tool " + command + ": cannot read the catalogue index in " + QDir::toNativeSeparators(folder) + "\n");
    }

    // A failed import prints no counts, not even those of the old catalogue.
    ASSERT_EQ(tool({"import", f.priceListPath(), folder}).code, 0);
    // The list file does not exist; the old catalogue's counts must not be printed either.
    const ToolRun failed = tool({"import", f.state.AppPath + "нет.xml", folder});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.out.isEmpty()) << failed.out.toStdString();

    struct Refused {
        QStringList args;
        int code;
        QString err;
    };
    // A missing style file is a failure with code 1, while a page below 1 and empty paths are
    // usage errors with code 2; none of them prints to stdout.
    const Refused refused[] = {
        {{"page", folder, "--style", f.state.AppPath + "нет.stl", "razdel"}, 1,
         "katalog_tool page: the style file " + QDir::toNativeSeparators(f.state.AppPath + "нет.stl") + " is missing\n"},
        {{"page", folder, "tovary", "0", "0"}, 2, "katalog_tool page: PAGE counts from 1\n"},
        {{"page", folder, "tovary", "0", "-3"}, 2, "katalog_tool page: PAGE counts from 1\n"},
        {{"page", folder, "--search", "Диск", "found", "0"}, 2, "katalog_tool page: PAGE counts from 1\n"},
        {{"import", "", folder}, 2, "katalog_tool import: a path is empty\n"},
        {{"import", f.priceListPath(), ""}, 2, "katalog_tool import: a path is empty\n"},
        {{"dump", ""}, 2, "katalog_tool dump: a path is empty\n"},
        {{"search", "", "x"}, 2, "katalog_tool search: a path is empty\n"},
        {{"page", "", "razdel"}, 2, "katalog_tool page: a path is empty\n"},
        {{"page", folder, "--style", "", "razdel"}, 2, "katalog_tool page: a path is empty\n"},
    };
    for (const Refused& r : refused) {
        const ToolRun run = tool(r.args);
        EXPECT_EQ(run.code, r.code) << r.args.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(run.err), r.err) << r.args.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << r.args.join(' ').toStdString();
    }
    // Page 1 is the lowest page accepted.
    EXPECT_EQ(tool({"page", folder, "tovary", "0", "1"}).code, 0);
}

TEST(KatalogToolEdges, OutputToAFullDisk) {
    // Writes to /dev/full fail for lack of space, so each command must exit 1 and report that it
    // cannot write its output.
    if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CatalogueFolder f;
    writeAll(f.priceListPath(), crlfLines(catalogueLines(20, "Диск", 50)));
    const QString folder = f.state.PathKatalog;
    ASSERT_EQ(tool({"import", f.priceListPath(), folder}).code, 0);
    const QStringList commands[] = {{"dump", folder}, {"search", folder, "Диск"}, {"page", folder, "razdel"}};
    for (const QStringList& args : commands) {
        Options options;
        options.stdoutFile = "/dev/full";
        const ToolRun r = tool(args, options);
        EXPECT_EQ(r.code, 1) << args[0].toStdString();
        EXPECT_TRUE(r.err.startsWith("katalog_tool " + args[0].toUtf8() + ": cannot write the output"))
            << r.err.toStdString();
    }
}
