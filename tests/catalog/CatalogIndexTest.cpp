/*
 * Checks how the catalogue index is written and read back, how a catalogue folder is opened, and
 * how start-up reads the partner ID and style files, using files placed in temporary folders.
 * IndexFolder gives each test its own folder and a ViewerState whose PathKatalog points into it,
 * so ReadIndex finds the index there. The expected index layout is a first line holding the upper
 * section index (the count minus one), then three lines per section: name, key and goods count.
 * KolDiskov is expected to be the sum of the counts. Short, damaged, empty or missing files must
 * leave a consistent state instead of an error or a huge allocation.
 */
#include "tests/catalog/CatalogFixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/UserLocale.h"
#include "viewer/core/StartupFiles.h"

namespace {
// Owns a fresh temporary folder, removed with the object, and a state pointed at it.
struct IndexFolder {
    QTemporaryDir dir;
    ViewerState state;
    // write() appends the file name straight to PathKatalog, so without the separator the index
    // would land beside the folder rather than in it.
    IndexFolder() { state.PathKatalog = dir.path() + QLatin1Char('/'); }
    void write(const QByteArray& bytes) { writeAll(state.PathKatalog + "Каталог.ini", bytes); }
};
}  // namespace

// The stale values (KolDiskov 99, five sections) must be replaced, not added to. Upper index 1
// yields exactly two sections, and KolDiskov becomes 20 + 35 = 55. Blanks around numbers are
// ignored, while the name keeps its comma and quotes verbatim.
TEST(CatalogIndex, ReadsNamesKeysAndCounts) {
    IndexFolder f;
    f.state.KolDiskov = 99;  // whatever was there before
    f.state.Razdely = QVector<Razdel>(5);
    f.write(cp(" 1 \r\nКомедии, \"старые\"\r\n7\r\n 20 \r\nМультфильмы\r\n12\r\n 35 \r\n"));
    EXPECT_TRUE(ReadIndex(f.state));
    EXPECT_EQ(f.state.KolRazdelov, 1);
    ASSERT_EQ(f.state.Razdely.size(), 2);
    EXPECT_EQ(f.state.Razdely[0].Name, "Комедии, \"старые\"");
    EXPECT_EQ(f.state.Razdely[0].Id, "7");
    EXPECT_EQ(f.state.Razdely[0].Kol, 20);
    EXPECT_EQ(f.state.Razdely[1].Id, "12");
    EXPECT_EQ(f.state.Razdely[1].Kol, 35);
    // A freshly read section starts with Iskat at 0.
    EXPECT_EQ(f.state.Razdely[1].Iskat, 0);
    EXPECT_EQ(f.state.KolDiskov, 55);
}

TEST(CatalogIndex, EveryWrittenIndexReadsBack) {
    // Keys with commas, leading blanks or quotes, and names with anything a
    // line can hold, come back exactly as written.
    QVector<Razdel> razdely;
    // The empty key is included too. Five sections make IndexBytes write upper index 4, and
    // KolDiskov reads back as 5 × 3 = 15.
    for (const char* id : {"12,5", "  7", "\"q\"", "a\"b,c", ""}) {
        Razdel r;
        r.Id = QString::fromUtf8(id);
        r.Name = QString::fromUtf8("Имя, \"x\" ") + r.Id;
        r.Kol = 3;
        razdely << r;
    }
    IndexFolder f;
    const QByteArray bytes = IndexBytes(razdely);
    EXPECT_TRUE(bytes.startsWith(" 4 \r\n"));
    f.write(bytes);
    ReadIndex(f.state);
    ASSERT_EQ(f.state.KolRazdelov, 4);
    for (int i = 0; i < razdely.size(); ++i) {
        EXPECT_EQ(f.state.Razdely[i].Id, razdely[i].Id);
        EXPECT_EQ(f.state.Razdely[i].Name, razdely[i].Name);
        EXPECT_EQ(f.state.Razdely[i].Kol, 3);
    }
    EXPECT_EQ(f.state.KolDiskov, 15);

    // A single section gives upper index 0, which is why a one-section catalogue has KolRazdelov
    // 0.
    Razdel one;
    one.Name = "Один";
    one.Id = "1";
    EXPECT_TRUE(IndexBytes({one}).startsWith(" 0 \r\n")) << "the first line is the upper index";
}

// A missing index makes ReadIndex return false and reset the state: KolRazdelov -1, no sections,
// KolDiskov 0.
TEST(CatalogIndex, MissingShortAndDamagedFiles) {
    IndexFolder f;
    f.state.Razdely = QVector<Razdel>(3);
    f.state.KolRazdelov = 2;
    f.state.KolDiskov = 7;
    EXPECT_FALSE(ReadIndex(f.state));
    EXPECT_EQ(f.state.KolRazdelov, -1);
    EXPECT_TRUE(f.state.Razdely.isEmpty());
    EXPECT_EQ(f.state.KolDiskov, 0);

    // Upper index 3 promises four sections, but the file ends after the second name. The read
    // still succeeds: the absent key and count default to empty and 0, later sections come back
    // empty, and KolDiskov counts only the 4 present.
    f.write(cp(" 3 \r\nРок\r\n1\r\n 4 \r\nПоп\r\n"));
    EXPECT_TRUE(ReadIndex(f.state));
    EXPECT_EQ(f.state.KolRazdelov, 3);
    ASSERT_EQ(f.state.Razdely.size(), 4);
    EXPECT_EQ(f.state.Razdely[1].Name, "Поп");
    EXPECT_EQ(f.state.Razdely[1].Id, "");
    EXPECT_EQ(f.state.Razdely[1].Kol, 0);
    EXPECT_EQ(f.state.Razdely[3].Name, "");
    EXPECT_EQ(f.state.KolDiskov, 4);

    // A count no file could hold is not allocated for: only what is there is read.
    f.write(cp(" 2000000000 \r\nРок\r\n1\r\n 4 \r\n"));
    ReadIndex(f.state);
    EXPECT_EQ(f.state.KolRazdelov, 0);
    EXPECT_EQ(f.state.KolDiskov, 4);

    // A negative upper index leaves no sections, the same -1 as a missing file.
    f.write(cp("-1 \r\n"));
    ReadIndex(f.state);
    EXPECT_EQ(f.state.KolRazdelov, -1);

    // An empty file has no upper index to read: no sections at all.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("  ")}) {
        f.write(bytes);
        // Unlike a missing file, an empty or blank one counts as read and returns true.
        EXPECT_TRUE(ReadIndex(f.state));
        EXPECT_EQ(f.state.KolRazdelov, -1);
        EXPECT_TRUE(f.state.Razdely.isEmpty());
        EXPECT_EQ(f.state.KolDiskov, 0);
    }
}

// The folder path is given without a trailing separator; LoadCatalogueFolder adds one, and
// SectionPath builds section 0's file name from its key, 1 → 1.dat.
TEST(CatalogIndex, LoadCatalogueFolder) {
    IndexFolder f;
    f.write(cp(" 0 \r\nРок\r\n1\r\n 4 \r\n"));
    ViewerState s;
    EXPECT_TRUE(LoadCatalogueFolder(s, f.dir.path()));
    EXPECT_EQ(s.PathKatalog, f.dir.path() + "/");
    EXPECT_EQ(s.KolDiskov, 4);
    EXPECT_EQ(SectionPath(s, 0), f.dir.path() + "/1.dat");
}

// With no file or an empty one, the result is &ref_id=2632. Leading blanks are skipped and reading
// stops at a comma. Halves go to the even neighbour (12.5 → 12, 13.5 → 14). Text without digits
// gives 0, a sign is kept, quotes are dropped, and a value too large falls back to 2632.
TEST(StartupFiles, PartnerId) {
    struct Case {
        const char* content;  // nullptr: no file
        const char* refId;
    };
    const Case cases[] = {
        {nullptr, "&ref_id=2632"},     {"", "&ref_id=2632"},          {"  4711", "&ref_id=4711"},
        {"4711,99", "&ref_id=4711"},   {"12.5", "&ref_id=12"},        {"13.5", "&ref_id=14"},
        {"abc", "&ref_id=0"},          {"-17\r\n", "&ref_id=-17"},    {"\"99\"", "&ref_id=99"},
        {"99999999999", "&ref_id=2632"},
    };
    for (const Case& c : cases) {
        QTemporaryDir app;
        // A null content writes no ID.txt at all.
        if (c.content) writeAll(app.path() + "/ID.txt", c.content);
        ViewerState s;
        s.AppPath = app.path();
        ReadStartupFiles(s);
        EXPECT_EQ(s.RefID, c.refId) << (c.content ? c.content : "(none)");
    }
}

TEST(StartupFiles, PartnerIdWhateverTheLocale) {
    // A Russian session writes decimals with a comma; "ID.txt" never does.
    testlocale::underUserLocales([](const char* locale) {
        for (const auto& [content, refId] : {std::pair{"13.5", "&ref_id=14"}, {"12.5", "&ref_id=12"}}) {
            QTemporaryDir app;
            writeAll(app.path() + "/ID.txt", content);
            ViewerState s;
            s.AppPath = app.path();
            ReadStartupFiles(s);
            EXPECT_EQ(s.RefID, refId) << content << " in " << locale;
        }
    });
}

TEST(StartupFiles, PartnerIdReadsBackAsTyped) {
    // What the partner ID dialog stores is taken only when the next start
    // reads it back as the same reference.
    for (const char* id : {"", "0", "7", "4711", "2147483647", "-17"})
        EXPECT_TRUE(PartnerIDReadsBack(QString::fromLatin1(id))) << id;
    // These are refused: one past the int32 limit, overlong digits, leading zeros, surrounding
    // blanks, a comma or fraction, letters, quotes, and -0.
    for (const char* id : {"2147483648", "99999999999999999999999999999999999999999999999999", "007", " 4711",
                           "4711 ", "4711,99", "12.5", "abc", "\"99\"", "-0"})
        EXPECT_FALSE(PartnerIDReadsBack(QString::fromLatin1(id))) << id;
    // The stored file is the ID followed by CRLF.
    EXPECT_EQ(PartnerIDFileBytes(QStringLiteral("4711")), QByteArray("4711\r\n"));
}

// With no catalogue folder, PathKatalog is still derived from AppPath, the index stays unread (-1,
// 0), and the default style name is returned.
TEST(StartupFiles, CatalogueAndStyle) {
    QTemporaryDir app;
    ViewerState s;
    s.AppPath = app.path() + "/";
    // No catalogue folder at all.
    EXPECT_EQ(ReadStartupFiles(s), "Стандарт.stl");
    EXPECT_EQ(s.PathKatalog, app.path() + "/Каталог/");
    EXPECT_EQ(s.KolRazdelov, -1);
    EXPECT_EQ(s.KolDiskov, 0);

    // Sections that all hold no goods.
    QDir(app.path()).mkdir("Каталог");
    // Two sections both with count 0 still give KolRazdelov 1, while KolDiskov stays 0.
    writeAll(s.PathKatalog + "Каталог.ini", cp(" 1 \r\nРок\r\n1\r\n 0 \r\nПоп\r\n2\r\n 0 \r\n"));
    writeAll(s.PathKatalog + "Options.ini", cp("Мой стиль.stl\r\n"));
    EXPECT_EQ(ReadStartupFiles(s), "Мой стиль.stl");
    EXPECT_EQ(s.KolRazdelov, 1);
    EXPECT_EQ(s.KolDiskov, 0);

    // An empty Options.ini falls back to the default style.
    writeAll(s.PathKatalog + "Options.ini", "");
    EXPECT_EQ(ReadStartupFiles(s), "Стандарт.stl");
    writeAll(s.PathKatalog + "Options.ini", cp("Стиль, с запятой.stl"));
    // ReadStyleName stops at the first comma, so "Стиль, с запятой.stl" yields just "Стиль".
    EXPECT_EQ(ReadStyleName(s.PathKatalog), "Стиль");
}

TEST(StartupFiles, Folders) {
    // WithTrailingSeparator adds a separator only when one is missing, so root stays "/" and
    // KatalogFolder("/") has no doubled separator.
    EXPECT_EQ(WithTrailingSeparator("/opt/app"), "/opt/app" + QString(QDir::separator()));
    EXPECT_EQ(WithTrailingSeparator("/"), "/");
    EXPECT_EQ(KatalogFolder("/"), "/Каталог" + QString(QDir::separator()));
    EXPECT_EQ(MakeRefID(-5), "&ref_id=-5");
}
