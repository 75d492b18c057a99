// Faults at every file-system call of a catalogue switch, played by the
// preloaded file-system shim (tests/support/faultfs): each call of an import,
// and of the completion of a left-over journal, fails with EIO (once, and from
// there on), meets a full disk, or is the last before the process is killed.
// Whatever happens, the folder then reads back as exactly the old or exactly
// the new catalogue, a failure has been reported, and a later import succeeds.
#include "tests/catalog/CatalogFixtures.h"
#include "tests/catalog/ToolRunner.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>

#include <string>

namespace {

// Categories [first, last] with `goods` offers each, names tagged.
QByteArray priceList(int first, int last, const QString& tag, int goods) {
    QStringList categories, offers;
    for (int s = first; s <= last; ++s) {
        categories << QStringLiteral("<category id=\"%1\">Раздел %1</category>").arg(s);
        for (int g = 1; g <= goods; ++g) offers += offer(QString::number(s), tag + QStringLiteral(" %1-%2").arg(s).arg(g));
    }
    return crlfLines(priceListLines(categories, offers));
}

struct Shim {
    QString mode;
    long at = 0;
};

// The tool under the shim, watching the catalogue folder.
ToolRun shimmed(const QStringList& args, const QString& folder, const Shim& shim, const QString& countFile = {}) {
    Options o;
    o.env << "LD_PRELOAD=" KATALOG_FAULTFS << "KATALOG_FAULT_DIR=" + QDir::cleanPath(folder)
          << "KATALOG_FAULT_MODE=" + shim.mode << "KATALOG_FAULT_AT=" + QString::number(shim.at);
    if (!countFile.isEmpty()) o.env << "KATALOG_FAULT_COUNT_FILE=" + countFile;
    return tool(args, o);
}

// A memory file system where there is one: the faults are played at the
// calls, and a real disk's flushes would only make every run slow.
QString scratchBase() {
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
}

class CatalogueSwitchFaults : public ::testing::TestWithParam<const char*> {
protected:
    CatalogueSwitchFaults() : work(scratchBase() + QStringLiteral("/katalog-faults-XXXXXX")) {}

    void SetUp() override {
        folder = work.path() + "/Каталог/";
        oldList = work.path() + "/old.xml";
        newList = work.path() + "/new.xml";
        // Ten sections dropped, ten added, thirty changed.
        writeAll(oldList, priceList(1, 40, "Старый", 50));
        writeAll(newList, priceList(11, 50, "Новый", 50));
        QDir().mkpath(folder);
        ASSERT_EQ(tool({"import", "--key-seed", "1", oldList, folder}).code, 0);
        oldFiles = catalogueFiles(folder);
        oldDump = tool({"dump", folder}).out;
        ASSERT_EQ(importNew().code, 0);
        newFiles = catalogueFiles(folder);
        newDump = tool({"dump", folder}).out;
        ASSERT_NE(oldFiles, newFiles);
    }

    ToolRun importNew(const Shim& shim = {}, const QString& countFile = {}) {
        const QStringList args{"import", "--key-seed", "2", newList, folder};
        return shim.mode.isEmpty() ? tool(args) : shimmed(args, folder, shim, countFile);
    }

    // How many calls of the folder a command makes, from a folder holding `files`.
    long countCalls(const QMap<QString, QByteArray>& files, const std::function<ToolRun(const Shim&, const QString&)>& run) {
        restore(folder, files);
        const QString countFile = work.path() + "/count";
        run(Shim{"count", 0}, countFile);
        return readAll(countFile).trimmed().toLong();
    }

    // After a run under a fault: a reader finds the old or the new catalogue
    // whole, and a later import puts the new one in place, leaving nothing
    // of the interrupted ones.
    void expectOldOrNew(const std::string& what, bool mustBeNew) {
        const ToolRun read = tool({"dump", folder});
        EXPECT_EQ(read.code, 0) << what << read.err.toStdString();
        const auto files = catalogueFiles(folder);
        const bool isNew = files == newFiles;
        EXPECT_TRUE(isNew || (files == oldFiles && !mustBeNew))
            << what << (mustBeNew ? ": not the new catalogue" : ": neither the old nor the new catalogue")
            << "; files: " << QStringList(files.keys()).join(' ').toStdString();
        EXPECT_TRUE(read.out == (isNew ? newDump : oldDump)) << what << ": the dump differs from the files";

        const ToolRun later = importNew();
        EXPECT_EQ(later.code, 0) << what << ": a later import " << later.err.toStdString();
        const auto after = snapshot(folder);
        EXPECT_TRUE(after == newFiles) << what << ": after a later import: "
                                       << QStringList(after.keys()).join(' ').toStdString();
    }

    QTemporaryDir work;
    QString folder, oldList, newList;
    QMap<QString, QByteArray> oldFiles, newFiles;
    QByteArray oldDump, newDump;
};

TEST_P(CatalogueSwitchFaults, AtEveryCallOfAnImport) {
    const QString mode = GetParam();
    const long calls = countCalls(oldFiles, [&](const Shim& s, const QString& c) { return importNew(s, c); });
    ASSERT_GT(calls, 100) << "the shim sees the import's calls";
    for (long n = 1; n <= calls + 1; ++n) {
        const std::string what = mode.toStdString() + " at call " + std::to_string(n) + " of " + std::to_string(calls);
        restore(folder, oldFiles);
        const ToolRun r = importNew(Shim{mode, n});
        if (!r.crashed && r.code != 0) {
            EXPECT_FALSE(r.err.isEmpty()) << what << ": a failure not reported";
        }
        expectOldOrNew(what, !r.crashed && r.code == 0);
        if (HasFailure()) return;  // one fault point's report is enough to go on
    }
}

TEST_P(CatalogueSwitchFaults, AtEveryCallOfCompletingALeftOverSwitch) {
    const QString mode = GetParam();
    // As an import killed right after its commit point leaves the folder.
    restore(folder, oldFiles);
    ASSERT_TRUE(tool({"import", "--key-seed", "2", newList, folder}, withEnv("KATALOG_TEST_KILL_AT=journal")).crashed);
    const auto journaled = snapshot(folder);
    ASSERT_TRUE(journaled.contains(catalogue::JournalFileName));

    // Every reader completes it: a tool command, and the next import.
    struct Reader {
        const char* name;
        std::function<ToolRun(const Shim&, const QString&)> run;
    };
    const Reader readers[] = {
        {"dump", [&](const Shim& s, const QString& c) { return shimmed({"dump", folder}, folder, s, c); }},
        {"import", [&](const Shim& s, const QString& c) { return importNew(s, c); }},
    };
    for (const Reader& reader : readers) {
        const long calls = countCalls(journaled, reader.run);
        ASSERT_GT(calls, 40) << reader.name;
        for (long m = 1; m <= calls + 1; ++m) {
            const std::string what =
                std::string(reader.name) + ", " + mode.toStdString() + " at call " + std::to_string(m);
            restore(folder, journaled);
            const ToolRun r = reader.run(Shim{mode, m}, {});
            if (!r.crashed && r.code != 0) {
                EXPECT_FALSE(r.err.isEmpty()) << what << ": a failure not reported";
            }
            if (!r.crashed && r.code == 0 && QByteArray(reader.name) == "dump") {
                EXPECT_TRUE(r.out == newDump) << what << ": a dump that succeeded printed something else";
            }
            expectOldOrNew(what, /*mustBeNew=*/true);  // past the commit point: only the new one
            if (HasFailure()) return;
        }
    }
}

// The number of the first call of that name after `after` calls, from the
// shim's trace of a run; 0 when there is none.
long firstCall(const QByteArray& trace, const QByteArray& name, long after = 0) {
    for (const QByteArray& line : trace.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');  // "faultfs N name"
        if (parts.size() == 3 && parts[0] == "faultfs" && parts[2] == name && parts[1].toLong() > after)
            return parts[1].toLong();
    }
    return 0;
}

TEST_F(CatalogueSwitchFaults, WhatTheUserIsToldAtFaultsPastTheCommitPoint) {
    // Every rename fails from the first on: the journal is in place, so the
    // switch is completed at the next opening, as the message says.
    restore(folder, oldFiles);
    Options traced;
    traced.env << "LD_PRELOAD=" KATALOG_FAULTFS << "KATALOG_FAULT_DIR=" + QDir::cleanPath(folder)
               << "KATALOG_FAULT_MODE=count" << "KATALOG_FAULT_TRACE=1";
    const QStringList import{"import", "--key-seed", "2", newList, folder};
    const ToolRun counted = tool(import, traced);
    ASSERT_EQ(counted.code, 0);
    // The journal's own rename comes first; the catalogue's renames after it.
    const long journalRename = firstCall(counted.err, "rename");
    const long firstRename = firstCall(counted.err, "rename", journalRename);
    ASSERT_GT(firstRename, 0);

    restore(folder, oldFiles);
    const ToolRun failed = importNew(Shim{"eio-from", firstRename});
    EXPECT_EQ(failed.code, 1);
    const QStringList lines = QString::fromUtf8(failed.err).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << failed.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Файл \"" + folder) && lines[0].endsWith("\" сохранить не возможно."))
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Обновление каталога будет завершено при следующем открытии каталога.");
    EXPECT_TRUE(QFileInfo::exists(folder + catalogue::JournalFileName));

    const ToolRun read = tool({"dump", folder});
    EXPECT_EQ(read.code, 0);
    EXPECT_TRUE(read.out == newDump);
    EXPECT_EQ(catalogueFiles(folder), newFiles);

    // One rename failing once is tried again at once: nothing to tell.
    restore(folder, oldFiles);
    const ToolRun once = importNew(Shim{"eio", firstRename});
    EXPECT_EQ(once.code, 0) << once.err.toStdString();
    EXPECT_TRUE(once.err.isEmpty());
    EXPECT_EQ(snapshot(folder), newFiles);
}

INSTANTIATE_TEST_SUITE_P(Faults, CatalogueSwitchFaults, ::testing::Values("eio", "eio-from", "enospc", "kill"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
