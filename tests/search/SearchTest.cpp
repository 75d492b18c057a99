/*
 * Tests the catalogue search. CodeText searches the sections selected in a ViewerState, reads each
 * section file from a temporary folder and fills Najdeno up to index KolNajdeno, while a
 * RecordingUi records the pages, messages and events it produces. The Search fixture writes
 * section files with sectionBytes and appends a Razdel entry for each one; search() then sets the
 * text and scope and returns the found names in order. Later tests call FoundDisk, AddNajdeno and
 * Dekod directly, and they check the folded byte matcher against decoding plus QString::contains
 * on random scrambled texts.
 */
#include "viewer/search/CodeText.h"
#include "tests/search/SectionFiles.h"
#include "viewer/search/FoldedSearch.h"

#include "textfile/Cp1251.h"
#include "viewer/pages/PageSkeleton.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingUi.h"
#include "textfile/TextFile.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Search : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The path ends in a separator because addSectionBytes appends the id and ".dat" straight
        // onto it.
        state.PathKatalog = dir.path() + QDir::separator();
    }

    // Adds a selected section to the index and writes its file.
    void addSection(const QString& id, const QList<Goods>& goods) { addSectionBytes(id, sectionBytes(goods)); }
    void addSectionBytes(const QString& id, const QByteArray& bytes) {
        ASSERT_TRUE(textfile::writeFile(state.PathKatalog + id + ".dat", bytes));
        Razdel r;
        r.Id = r.Name = id;
        // Iskat -1 marks the section as selected; OrderSectionBySectionSelectedOnly sets it to 0
        // to leave a section out.
        r.Iskat = -1;
        state.Razdely.append(r);
        // KolRazdelov holds the last index, not the count, so one section gives 0 and an empty
        // list gives -1.
        state.KolRazdelov = static_cast<qint32>(state.Razdely.size()) - 1;
    }

    // By the cases below, scope 0 searches the name and the description, 1 only the name and 2
    // only the description.
    QStringList search(const QString& text, int scope = 0) {
        state.TekstPoiska = text;
        state.GdeIskat = scope;
        // A fresh RecordingUi lets each search's events and messages be checked on their own.
        ui = RecordingUi();
        CodeText(state, ui);
        QStringList names;
        // KolNajdeno is the last filled index, so -1 yields an empty list.
        for (int i = 0; i <= state.KolNajdeno; ++i) names << state.Najdeno[i].NameTovar;
        return names;
    }

    QTemporaryDir dir;
    ViewerState state;
    RecordingUi ui;
};

const QString kNotFound = QStringLiteral("Совпадений не найдено.");

}  // namespace

TEST_F(Search, ScopesAndLetterCase) {
    addSection("7", {
                        {"ЛЕТО В ГОРОДЕ", "музыка"},
                        {"Зима", "Летопись событий"},
                        {"Лето и лето", "Летом"},
                        {"Осень", "дождь"},
                        {"ЁЛКА", "Праздник"},
                        {"Елка", "ёлочные игрушки"},
                        {"The MATRIX", "Sci-Fi"},
                    });
    struct Case {
        QString text;
        int scope;
        QStringList found;
    };
    // Ё and Е are different letters, so "ёлка" misses "Елка"; "ЁЛ" still finds "Елка" through its
    // description. A blank in the text must match a blank, so "e m" spans two words, and "зима "
    // fails because nothing follows the name.
    const Case cases[] = {
        {"лето", 0, {"ЛЕТО В ГОРОДЕ", "Зима", "Лето и лето"}},
        {"лето", 1, {"ЛЕТО В ГОРОДЕ", "Лето и лето"}},
        {"лето", 2, {"Зима", "Лето и лето"}},
        {"ЛЕТО", 0, {"ЛЕТО В ГОРОДЕ", "Зима", "Лето и лето"}},
        {"ёлка", 0, {"ЁЛКА"}},
        {"ЁЛ", 0, {"ЁЛКА", "Елка"}},
        {"елк", 1, {"Елка"}},
        {"matrix", 0, {"The MATRIX"}},
        {"Sci-fI", 2, {"The MATRIX"}},
        {"e m", 0, {"The MATRIX"}},
        {"зима ", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(c.text, c.scope), c.found) << c.text.toStdString() << " scope " << c.scope;
}

TEST_F(Search, BlankBetweenWords) {
    addSection("1", {
                        {"Новый год 2005", ""},
                        {"Новый годовой отчёт", ""},
                        {"Новый-год", ""},
                        {"Новый  год", ""},
                    });
    // Only a single blank matches, so the hyphen and the double blank fail; the match may run on
    // into a longer word, as "годовой" shows.
    EXPECT_EQ(search("новый год"), QStringList({"Новый год 2005", "Новый годовой отчёт"}));
}

TEST_F(Search, FoundRecordAndOutcomeOnScreen) {
    addSection("5", {{"Один", "Первый\tи\nвторой", "120 USD", "http://shop.orvex.example/a?id=5"}});
    EXPECT_EQ(search("ПЕРВ"), QStringList{"Один"});
    ASSERT_EQ(state.KolNajdeno, 0);
    const Tovar& t = state.Najdeno[0];
    EXPECT_EQ(t.Cena, "120 USD");
    EXPECT_EQ(t.URL, "http://shop.orvex.example/a?id=5");
    // The tab in the description comes back as code 0 and the line break as a blank.
    EXPECT_EQ(t.Info, QString::fromUtf16(u"Первый\0и второй", 15));
    EXPECT_EQ(state.TekstPoiskaLC, QString::fromUtf16(u"перв"));
    EXPECT_EQ(state.TekStranicaF, 1);
    EXPECT_EQ(ui.pages, QStringList{pages::MessagePage(state, pages::LiteralPoisk)});
    // The search writes to the page first, and only at the end is showing the found goods enabled.
    EXPECT_EQ(ui.events, QStringList({"write", "active 0", "events", "events", "found", "foundshow 1"}));
}

TEST_F(Search, OrderSectionBySectionSelectedOnly) {
    addSection("20", {{"b лето", ""}, {"a лето", ""}});
    addSection("3", {{"лето 3", ""}});
    addSection("10", {{"лето 10", ""}});
    // This deselects section "10". The results follow index order, 20 before 3, and file order
    // inside each section.
    state.Razdely[2].Iskat = 0;
    EXPECT_EQ(search("лето"), QStringList({"b лето", "a лето", "лето 3"}));
}

TEST_F(Search, NothingFound) {
    struct Case {
        const char* name;
        std::function<void(ViewerState&)> setUp;
    };
    const Case cases[] = {
        {"no match", [](ViewerState&) {}},
        {"no section selected", [](ViewerState& s) { s.Razdely[0].Iskat = 0; }},
        {"no catalogue", [](ViewerState& s) { s.Razdely.clear(); s.KolRazdelov = -1; }},
    };
    for (const auto& c : cases) {
        // The state is rebuilt for each case, so no case inherits another's sections or results.
        state = ViewerState();
        state.PathKatalog = dir.path() + QDir::separator();
        addSection("1", {{"Зима", "снег"}});
        EXPECT_EQ(search("снег").size(), 1) << c.name;  // a result that the failed search must clear
        EXPECT_EQ(ui.foundShowEnabled, 1);
        c.setUp(state);
        // The "no match" case searches for an absent word; the others search for a present one, so
        // only the set-up explains the empty result.
        EXPECT_EQ(search(c.name == std::string("no match") ? "лето" : "снег"), QStringList()) << c.name;
        EXPECT_EQ(state.KolNajdeno, -1) << c.name;
        EXPECT_EQ(ui.messages, QStringList{kNotFound}) << c.name;
        EXPECT_EQ(ui.icons, QList<ViewerUi::Icon>{ViewerUi::Icon::Information}) << c.name;
        // A failed search shows the message, reports "razdel" and disables showing the found
        // goods.
        EXPECT_EQ(ui.events, QStringList({"write", "active 0", "events", "events", "message: " + kNotFound,
                                          "razdel", "foundshow 0"}))
            << c.name;
    }
}

TEST_F(Search, MissingAndShortFiles) {
    addSection("gone", {{"лето 1", ""}});
    // A missing section file is skipped without a message.
    QFile::remove(state.PathKatalog + "gone.dat");
    // Count 5, but the file holds two records and the first two lines of a third.
    QByteArray shortFile = sectionBytes({{"лето 2", ""}, {"лето 3", ""}, {"лето 4", ""}});
    // The count line is rewritten from 3 to 5.
    shortFile.replace(" 3 \r\n", " 5 \r\n");
    shortFile.truncate(shortFile.lastIndexOf("\r\n", shortFile.size() - 3));
    shortFile.truncate(shortFile.lastIndexOf("\r\n"));
    addSectionBytes("short", shortFile);
    addSectionBytes("empty", "");
    addSectionBytes("header only", " 17 \r\n 4 \r\n");
    addSection("last", {{"лето 5", ""}});

    // "лето 4" is absent because its name line was cut off; the empty and header-only files add
    // nothing.
    EXPECT_EQ(search("лето"), QStringList({"лето 2", "лето 3", "лето 5"}));
    EXPECT_TRUE(ui.messages.isEmpty());
    // The empty text is in every line, so the partial record counts too.
    EXPECT_EQ(search("", 2).size(), 4);
    // The partial record is the third one found: its address was read but its name line is
    // missing.
    EXPECT_EQ(state.Najdeno[2].NameTovar, "");
    EXPECT_FALSE(state.Najdeno[2].URL.isEmpty());
}

TEST_F(Search, TextsNoLineCanHold) {
    addSection("1", {{"Что?", "Табуляция\tздесь"}});
    // A character outside the code page, a tab and a CR cannot occur in a stored line, so each
    // finds nothing.
    for (const QString& text : {QString::fromUtf16(u"中"), QString("\t"), QString("?\r")})
        EXPECT_EQ(search(text), QStringList()) << text.toStdString();
    EXPECT_EQ(search("?"), QStringList{"Что?"});
    EXPECT_EQ(search(QString(QChar(0))), QStringList{"Что?"});  // the tab reads back as code 0
}

TEST_F(Search, FoundDiskAndAddNajdenoOnTheirOwn) {
    addSection("1", {{"Альфа", ""}, {"Бета", ""}});
    state.Najdeno = {Tovar{}, Tovar{}, Tovar{}};  // left-overs above KolNajdeno
    state.KolNajdeno = -1;
    state.TekstPoiskaLC = "бет";
    // The second argument selects the section by index; 7 points past every section and adds
    // nothing.
    FoundDisk(state, 0);
    FoundDisk(state, 7);
    ASSERT_EQ(state.KolNajdeno, 0);
    // FoundDisk trims Najdeno to KolNajdeno + 1 entries, which drops the left-overs.
    ASSERT_EQ(state.Najdeno.size(), 1);
    EXPECT_EQ(state.Najdeno[0].NameTovar, "Бета");
    // As the checks show, the third field becomes NameTovar and the fourth becomes Info.
    AddNajdeno(state, {"1", "2", "3", "4"});
    EXPECT_EQ(state.KolNajdeno, 1);
    EXPECT_EQ(state.Najdeno[1].Info, "4");
    EXPECT_EQ(state.Najdeno[1].NameTovar, "3");

    const auto tables = scrambler::buildTables(42);
    QByteArray stored = cp1251::encode(u"Ёлка и\tдом");
    scrambler::encodeInPlace(stored, tables.code);
    // The scrambled round trip returns the text, with the tab read back as code 0.
    EXPECT_EQ(Dekod(stored, tables.decode), QString::fromUtf16(u"Ёлка и\0дом", 10));
}

// The folded byte search against decoding, lower-casing and QString::contains,
// over random texts long enough for the vector scan and its tail.
TEST(FoldedSearch, AgreesWithDecodedComparison) {
    // For each of the 256 bytes, decoding, lower-casing and re-encoding must equal lowerBytes;
    // every byte lowers to exactly one character.
    for (int b = 0; b < 256; ++b) {
        const QString lowered = QString(cp1251::decodeByte(uchar(b))).toLower();
        ASSERT_EQ(lowered.size(), 1) << b;
        ASSERT_EQ(cp1251::byteOf(lowered[0].unicode()), search::lowerBytes()[b]) << b;
    }
    const QString alphabet = QString::fromUtf16(u"аАбБёЁяЯxXyY -1\t");
    QRandomGenerator random(12345);
    auto randomText = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i) s += alphabet[random.bounded(alphabet.size())];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        const auto tables = scrambler::buildTables(random.bounded(1, 3200001));
        const QString text = randomText(random.bounded(0, 90));
        QByteArray stored = cp1251::encode(text);
        scrambler::encodeInPlace(stored, tables.code);
        const QString plainLower = Dekod(stored, tables.decode).toLower();
        for (int k = 0; k < 8; ++k) {
            QString needleText = randomText(random.bounded(1, 5));
            // Half of the needles are cut from the text itself, so true matches occur as well as
            // misses.
            if (k < 4 && text.size() > 4) {
                const int from = random.bounded(text.size() - 3);
                needleText = text.mid(from, random.bounded(1, int(text.size()) - from + 1));
            }
            const QString lower = needleText.toLower();
            const search::FoldedMatcher matcher(search::MakeNeedle(lower), tables.decode);
            EXPECT_EQ(matcher.contains(stored.constData(), stored.size()), plainLower.contains(lower))
                << text.toStdString() << " / " << needleText.toStdString();
        }
    }
}
