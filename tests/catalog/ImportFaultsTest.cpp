// Faults during an import: whatever goes wrong, the previous catalogue stays
// byte for byte, and the user hears of it once.
#include "tests/catalog/CatalogFixtures.h"
#include "viewer/catalog/CatalogueCommit.h"
#include "viewer/pages/PageBuilders.h"
#include "tests/support/QtPrinters.h"
#include "viewer/core/StartupFiles.h"

#include "viewer/catalog/FolderLock.h"
#include "viewer/catalog/Journal.h"

namespace {

const QString kNoGoods = QStringLiteral("Информация о дисках не найдена, обратитесь к автору программу.");

// Sets an environment hook of the engine for one scope.
struct EnvHook {
    // Keeps the pointer it is given, so the name must outlive the hook; the tests pass string
    // literals.
    const char* name;
    // The variable is set for the whole process, so engine code called in the same scope sees it.
    // The destructor unsets it even when an ASSERT leaves the scope early.
    EnvHook(const char* n, const QByteArray& value) : name(n) { qputenv(n, value); }
    ~EnvHook() { qunsetenv(name); }
};

::testing::AssertionResult sameFiles(const QMap<QString, QByteArray>& expected,
                                     const QMap<QString, QByteArray>& actual) {
    // On a mismatch, names each expected file that is gone or whose bytes differ, then each file
    // that was not expected, instead of printing two whole maps.
    if (expected == actual) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (actual.value(it.key(), "<missing>") != it.value()) failure << "changed or gone: " << it.key().toStdString() << "; ";
    for (auto it = actual.begin(); it != actual.end(); ++it)
        if (!expected.contains(it.key())) failure << "new: " << it.key().toStdString() << "; ";
    return failure;
}

// The failed-save wording the engine must produce for a path, compared word for word.
QString cannotSave(const QString& path) { return "Файл \"" + path + "\" сохранить не возможно."; }

}  // namespace

// A five-section catalogue is imported first, then each case makes a second import fail a
// different way. Afterwards the folder must be byte-identical, KolDiskov unchanged, exactly one
// message shown, and the last UI event must be "razdel".
TEST(ImportFaults, FailedImportChangesNothing) {
    const QByteArray full = crlfLines(catalogueLines(20, "Новый", 10));
    const qsizetype offersEnd = full.indexOf("</offers>");
    struct Case {
        const char* name;
        QByteArray priceList;
        const char* hook;  // environment hook, or nullptr
        QByteArray hookValue;
        QString reason;  // of the message about the price list; empty: a file of the folder
    };
    // Read and truncation failures name the price list with a reason. Write-side failures (a
    // 3000-byte write limit, a failing flush) name a file of the catalogue folder instead; an
    // empty reason marks those cases.
    const Case cases[] = {
        {"a read error part-way", full, "KATALOG_TEST_READ_FAIL_AT", QByteArray::number(full.size() / 3),
         "прочитать не возможно."},
        {"cut short inside an offer", full.left(full.size() / 2), nullptr, {},
         "загружен не полностью: в нём нет окончания прайс-листа."},
        {"cut short before </offers>", full.left(offersEnd), nullptr, {},
         "загружен не полностью: в нём нет окончания прайс-листа."},
        {"cut short before </yml_catalog>", full.left(full.indexOf("</yml_catalog>")), nullptr, {},
         "загружен не полностью: в нём нет окончания прайс-листа."},
        {"the disk fills up", full, "KATALOG_TEST_WRITE_LIMIT", "3000", {}},
        {"flushing the new files fails", full, "KATALOG_TEST_FLUSH_FAILS", "1", {}},
    };
    for (const Case& c : cases) {
        CatalogueFolder f;
        f.import(catalogueLines(5, "Старый"));
        ASSERT_TRUE(f.ui.messages.isEmpty());
        const auto before = snapshot(f.state.PathKatalog);
        const qint32 kolDiskov = f.state.KolDiskov;

        RecordingUi ui;
        writeAll(f.priceListPath(), c.priceList);
        // Held in an optional so it can be cleared right after AnalizBD, and the test's own reads
        // of the folder run without the injected fault.
        std::optional<EnvHook> hook;
        if (c.hook) hook.emplace(c.hook, c.hookValue);
        EXPECT_FALSE(AnalizBD(f.state, ui, f.priceListPath())) << c.name;
        hook.reset();

        EXPECT_TRUE(sameFiles(before, snapshot(f.state.PathKatalog))) << c.name;
        ASSERT_EQ(ui.messages.size(), 1) << c.name << ui.messages.join(" | ").toStdString();
        if (c.reason.isEmpty())
            EXPECT_TRUE(ui.messages[0].startsWith("Файл \"" + f.state.PathKatalog) &&
                        ui.messages[0].contains("сохранить не возможно."))
                << c.name;
        else
            EXPECT_EQ(ui.messages[0], "Файл \"" + f.priceListPath() + "\" " + c.reason) << c.name;
        EXPECT_EQ(f.state.KolDiskov, kolDiskov) << c.name;
        EXPECT_EQ(ui.events.last(), "razdel") << c.name;
    }
}

TEST(ImportFaults, CompletePriceListsStillImport) {
    // Blanks after the closing tag, a closing tag in capitals, and a list cut
    // short that holds no goods at all (that is said as before).
    QByteArray trailing = crlfLines(catalogueLines(1, "А")) + "\r\n\r\n   \t\r\n";
    QByteArray upper = crlfLines(catalogueLines(1, "Б")).replace("</yml_catalog>", "</YML_CATALOG>");
    for (const QByteArray& bytes : {trailing, upper}) {
        CatalogueFolder f;
        f.import(bytes);
        EXPECT_TRUE(f.ui.messages.isEmpty()) << f.ui.messages.join(" | ").toStdString();
        // The catalogueLines call with one section holds two goods, as KolDiskov 2 shows.
        EXPECT_EQ(f.state.KolDiskov, 2);
    }
    CatalogueFolder f;
    const QByteArray noOffers = crlfLines(catalogueLines(1, "В"));
    // Cut just before the offers element, the list has no goods, and only the no-goods message
    // appears, not a truncation one.
    f.import(noOffers.left(noOffers.indexOf("<offers>")));
    EXPECT_EQ(f.ui.messages, QStringList({kNoGoods}));
}

// A file can claim UTF-8 through its declaration or a UTF-8 byte-order mark while its text is
// really windows-1251. Both ways must still decode the Cyrillic names.
TEST(ImportFaults, FilesClaimingUtf8ThatAreNotAreWindows1251) {
    const QByteArray cp1251 = crlfLines(priceListLines({"<category id=\"1\">Рок</category>"}, offer("1", "Ёлка")));
    const QByteArray declared = QByteArray(cp1251).replace("windows-1251", "UTF-8");
    const QByteArray withBom = "\xEF\xBB\xBF" + cp1251;
    for (const QByteArray& bytes : {declared, withBom}) {
        CatalogueFolder f;
        f.import(bytes);
        // One category gives upper index 0.
        ASSERT_EQ(f.state.KolRazdelov, 0);
        EXPECT_EQ(f.state.Razdely[0].Name, "Рок");
        EXPECT_EQ(f.names(0), QStringList({"Ёлка"}));
    }
}

// Section 2's file is made read-only. The import still succeeds but reports one save failure for
// that file, keeps its old bytes, and leaves only sections 1 and 3 in the new index.
TEST(ImportFaults, ProtectedSectionFileIsReportedAndKept) {
    CatalogueFolder f;
    f.import(catalogueLines(3, "Старый"));
    const QString two = f.file("2.dat");
    const QByteArray oldTwo = readAll(two);
    ASSERT_TRUE(QFile::setPermissions(two, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    f.ui = RecordingUi();
    // The price list is written inside the lambda, so it exists before AnalizBD runs.
    EXPECT_TRUE(AnalizBD(f.state, f.ui, [&] {
        writeAll(f.priceListPath(), crlfLines(catalogueLines(3, "Новый")));
        return f.priceListPath();
    }()));
    EXPECT_EQ(f.ui.messages, QStringList({cannotSave(two)}));
    EXPECT_EQ(readAll(two), oldTwo);
    QStringList listed;
    for (const Razdel& r : f.state.Razdely) listed << r.Id;
    EXPECT_EQ(listed, QStringList({"1", "3"}));
    EXPECT_EQ(f.names(0), QStringList({"Новый 1-1", "Новый 1-2"}));
}

// Blocked files are reported in one message: the first ten paths one per line, then a line
// counting the rest. The noun's form follows the number (1 and 21 → файл, 3 → файла, 15 → файлов).
// For example, 13 blocked gives 10 paths plus "ещё 3 файла".
TEST(ImportFaults, ManyUnwritableFilesInOneMessage) {
    struct Case {
        int blocked;
        QString last;
    };
    const Case cases[] = {
        {10, {}}, {11, "... и ещё 1 файл."}, {13, "... и ещё 3 файла."}, {25, "... и ещё 15 файлов."}, {31, "... и ещё 21 файл."},
    };
    for (const Case& c : cases) {
        CatalogueFolder f;
        // Section 1 can be written; a folder stands in the place of every other.
        for (int s = 2; s <= c.blocked + 1; ++s) QDir(f.state.PathKatalog).mkdir(QString("%1.dat").arg(s));
        f.import(catalogueLines(c.blocked + 1, "Диск"));
        ASSERT_EQ(f.ui.messages.size(), 1) << c.blocked;
        const QStringList lines = f.ui.messages[0].split('\n');
        ASSERT_EQ(lines.size(), c.last.isEmpty() ? 10 : 11) << c.blocked;
        EXPECT_EQ(lines[0], cannotSave(f.file("2.dat")));
        EXPECT_EQ(lines[9], cannotSave(f.file("11.dat")));
        if (!c.last.isEmpty()) {
            EXPECT_EQ(lines[10], c.last);
        }
        EXPECT_EQ(f.state.KolRazdelov, 0) << "the section that could be written is imported";
    }
}

// Left-over import temporaries, a journal temporary and ".tmp" copies of catalogue files are
// deleted by the next import. Options.ini survives, and so does a directory with a
// temporary-looking name.
TEST(ImportFaults, TemporariesOfKilledImportsAreRemoved) {
    CatalogueFolder f;
    const QStringList stale = {"~import-4242-0badf00d-0.tmp", "~import-4242-0badf00d-journal.tmp", "7.dat.tmp",
                               "Каталог.ini.tmp"};
    for (const QString& name : stale) writeAll(f.file(name), QByteArray(1000, 'x'));
    QDir(f.state.PathKatalog).mkdir("9.dat.tmp");  // not a file: never removed
    writeAll(f.file("Options.ini"), "Мой.stl\r\n");
    f.import(catalogueLines(2, "Новый"));
    EXPECT_TRUE(f.ui.messages.isEmpty());
    EXPECT_EQ(f.files(), QStringList({"1.dat", "2.dat", "9.dat.tmp", "Options.ini", "Каталог.ini"}));
}

// FolderLock::tryLock takes the folder lock here, as another running copy would. While it is held,
// AnalizBD refuses with the busy message and changes nothing.
TEST(ImportFaults, SecondImportIsRefusedWhileTheFolderIsLocked) {
    CatalogueFolder f;
    f.import(catalogueLines(2, "Старый"));
    const auto before = snapshot(f.state.PathKatalog);
    std::unique_ptr<catalogue::FolderLock> other;
    ASSERT_EQ(catalogue::FolderLock::tryLock(f.file(catalogue::LockFileName), other),
              catalogue::FolderLock::Result::Locked);
    RecordingUi ui;
    writeAll(f.priceListPath(), crlfLines(catalogueLines(3, "Новый")));
    EXPECT_FALSE(AnalizBD(f.state, ui, f.priceListPath()));
    EXPECT_EQ(ui.messages, QStringList({"Каталог сейчас обновляет другая копия программы. Дождитесь окончания и "
                                        "повторите обновление."}));
    other.reset();
    EXPECT_TRUE(sameFiles(before, snapshot(f.state.PathKatalog)));
}

TEST(ImportFaults, NewFilesAndTheFolderAreFlushedBeforeTheSwitch) {
    CatalogueFolder f;
    QStringList steps;
    catalogue::SetTraceForTests([&](const QString& step) { steps << step; });
    f.import(catalogueLines(3, "Новый"));
    // The hook captures steps by reference, so it is cleared before steps goes out of scope.
    catalogue::SetTraceForTests({});

    // Every file is written and flushed first (the index last), then the
    // folder; only then the journal and the renames, the index last; the
    // journal goes once the renames are on disk.
    ASSERT_EQ(steps.size(), 14) << steps.join(", ").toStdString();
    // mid(7) strips "staged " to leave the file name, so the renames must follow the same file
    // order as the staging.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(steps[i].startsWith("staged ") && steps[i].endsWith(".dat"));
    EXPECT_EQ(steps.mid(3, 4), QStringList({"staged Каталог.ini", "sync-folder", "sync-folder", "journal"}));
    EXPECT_EQ(steps.mid(7, 3), QStringList({"rename " + steps[0].mid(7), "rename " + steps[1].mid(7),
                                            "rename " + steps[2].mid(7)}));
    // The folder is synced once after the last rename, before the journal goes, and again after
    // the removal.
    EXPECT_EQ(steps.mid(10), QStringList({"rename Каталог.ini", "sync-folder", "journal-removed", "sync-folder"}));
}

// Each journal is damaged in a way that must make readers ignore it: no end line, a target outside
// the catalogue's files, a path outside the folder, a source that is not an import temporary, or
// an unknown header. Only the journal itself is removed, and the old catalogue still reads with
// its 2 goods.
TEST(ImportFaults, DamagedJournalsAreNeverActedOn) {
    struct Case {
        const char* name;
        QByteArray journal;
    };
    const Case cases[] = {
        {"cut short", "katalog journal 1\r\n~import-1-a-0.tmp\r\n1.dat\r\n"},
        {"a file that is no part of the catalogue", "katalog journal 1\r\n~import-1-a-0.tmp\r\nOptions.ini\r\nend\r\n"},
        {"a file elsewhere", "katalog journal 1\r\n~import-1-a-0.tmp\r\n../1.dat\r\nend\r\n"},
        {"a source that is not a temporary", "katalog journal 1\r\nOptions.ini\r\n1.dat\r\nend\r\n"},
        {"another format", "journal\r\n~import-1-a-0.tmp\r\n1.dat\r\nend\r\n"},
    };
    for (const Case& c : cases) {
        CatalogueFolder f;
        f.import(catalogueLines(1, "Старый"));
        writeAll(f.file("Options.ini"), "Мой.stl\r\n");
        // Foreign bytes that a journal acted on would rename onto 1.dat.
        writeAll(f.file("~import-1-a-0.tmp"), "чужое");
        writeAll(f.file(catalogue::JournalFileName), c.journal);
        auto before = snapshot(f.state.PathKatalog);
        before.remove(catalogue::JournalFileName);
        ViewerState state;
        LoadCatalogueFolder(state, f.state.PathKatalog);
        EXPECT_TRUE(sameFiles(before, snapshot(f.state.PathKatalog))) << c.name;
        EXPECT_EQ(state.KolDiskov, 2) << c.name;
    }
}

TEST(ImportFaults, InterruptedSwitchIsCompletedBeforeTheCatalogueIsRead) {
    // As a killed import leaves it: the journal, one rename done, two to do.
    CatalogueFolder f;
    f.import(catalogueLines(2, "Старый"));
    CatalogueFolder fresh;
    fresh.import(catalogueLines(2, "Новый"));
    // 1.dat already holds the new bytes. The two temporaries hold the new 2.dat and index,
    // matching the journal's entries.
    writeAll(f.file("1.dat"), readAll(fresh.file("1.dat")));
    writeAll(f.file("~import-1-a-1.tmp"), readAll(fresh.file("2.dat")));
    writeAll(f.file("~import-1-a-2.tmp"), readAll(fresh.file("Каталог.ini")));
    // The first entry's source no longer exists, as after a rename that already happened, so
    // completion has to go past it with its target in place.
    writeAll(f.file(catalogue::JournalFileName),
             "katalog journal 1\r\n~import-1-a-0.tmp\r\n1.dat\r\n~import-1-a-1.tmp\r\n2.dat\r\n~import-1-a-2.tmp\r\n" +
                 cp("Каталог.ini") + "\r\nend\r\n");
    // A temporary of another interrupted import, and what a crash while the
    // lock was being taken leaves: an empty lock file, which blocks nobody.
    writeAll(f.file("~import-7-b-3.tmp"), "x");
    writeAll(f.file(catalogue::LockFileName), "");
    // Start-up reads the new catalogue whole.
    ViewerState state;
    state.AppPath = f.state.AppPath;
    ReadStartupFiles(state);
    // The folder must end byte for byte like the freshly imported one.
    EXPECT_TRUE(sameFiles(snapshot(fresh.state.PathKatalog), snapshot(f.state.PathKatalog)));
    // Two sections with two goods each: 4.
    EXPECT_EQ(state.KolDiskov, 4);
}

// The index claims 2147483647 goods for a section holding 120. Page links must follow the 120
// loaded goods, which is three pages, not the claimed count.
TEST(ImportFaults, DamagedGoodsCountMakesNoPageLinksBeyondTheLoadedGoods) {
    CatalogueFolder f;
    f.import(catalogueLines(1, "Диск", 120));
    QByteArray index = readAll(f.file("Каталог.ini"));
    // " 120 ", blanks included, matches only the count line of the index.
    writeAll(f.file("Каталог.ini"), index.replace(" 120 ", " 2147483647 "));
    ReadIndex(f.state);
    ASSERT_EQ(f.state.Razdely[0].Kol, 2147483647);
    f.state.TekRazdel = 0;
    OpenRazdel(f.state, f.ui);
    const QString page = pages::TovaryPage(f.state);
    EXPECT_TRUE(page.contains("http://www.strn3'")) << "120 goods: three pages";
    EXPECT_FALSE(page.contains("http://www.strn4'"));
}

TEST(ImportFaults, JournalThatCannotBeReadStopsEveryReaderAndStays) {
    CatalogueFolder f;
    f.import(catalogueLines(2, "Старый"));
    ASSERT_TRUE(f.ui.messages.isEmpty());
    // A journal whose bytes cannot be read now (here: a folder in its place).
    QDir(f.state.PathKatalog).mkdir(catalogue::JournalFileName);
    writeAll(f.file("~import-1-a-0.tmp"), "new bytes");
    const auto before = snapshot(f.state.PathKatalog);
    const QString journal = f.file(catalogue::JournalFileName);

    ViewerState startup;
    startup.AppPath = f.state.AppPath;
    QString problem;
    ReadStartupFiles(startup, &problem);
    // Start-up quotes the path with two apostrophes on each side; the tool and the import use a
    // double quote.
    EXPECT_EQ(problem, "Файл ''" + journal + "'' прочитать не возможно.");
    EXPECT_EQ(startup.KolRazdelov, -1) << "a folder that may be half switched is not shown";

    ViewerState tool;
    problem.clear();
    EXPECT_FALSE(LoadCatalogueFolder(tool, f.state.PathKatalog, &problem));
    EXPECT_EQ(problem, "Файл \"" + journal + "\" прочитать не возможно.");

    RecordingUi ui;
    writeAll(f.priceListPath(), crlfLines(catalogueLines(3, "Новый")));
    // The import is refused with the same message and touches nothing. The directory standing in
    // the journal's place stays.
    EXPECT_FALSE(AnalizBD(f.state, ui, f.priceListPath()));
    EXPECT_EQ(ui.messages, QStringList{"Файл \"" + journal + "\" прочитать не возможно."});
    EXPECT_TRUE(sameFiles(before, snapshot(f.state.PathKatalog))) << "the refused import touched nothing";
    EXPECT_TRUE(QFileInfo(journal).isDir());
}

TEST(ImportFaults, JournalsAreCheckedBeforeTheyAreActedOn) {
    const std::vector<catalogue::Rename> renames = {{"~import-1-a-0.tmp", "1.dat"},
                                                    {"~import-1-a-1.tmp", "Каталог.ini"}};
    // The whole form ends with a sha256 line. Only a Whole read is acted on, and each damaged form
    // must come back as something else.
    const QByteArray whole = catalogue::JournalBytes(renames);
    QByteArray flipped = whole;
    flipped[flipped.indexOf("-0.tmp") + 1] = '5';  // still a name it may rename; the checksum tells
    struct Case {
        const char* name;
        QByteArray bytes;
        bool acted;
    };
    const Case cases[] = {
        {"whole", whole, true},
        {"a byte changed", flipped, false},
        {"cut before its checksum", whole.left(whole.lastIndexOf("sha256")), false},
        {"cut inside its checksum", whole.left(whole.size() - 5), false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + catalogue::JournalFileName;
        writeAll(path, c.bytes);
        const catalogue::JournalRead read = catalogue::ReadJournal(path);
        // Only the intact journal yields its two renames, in written order, the index last.
        EXPECT_EQ(read.state == catalogue::JournalRead::State::Whole, c.acted) << c.name;
        if (c.acted) {
            ASSERT_EQ(read.renames.size(), 2u);
            EXPECT_EQ(read.renames[1].final, "Каталог.ini");
        }
    }
}
