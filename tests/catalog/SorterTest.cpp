/*
 * Tests Sorter, which takes names each paired with a number and returns the numbers in the order
 * of their names. collatorOrder is the reference: it builds case-insensitive QCollator sort keys
 * for "name number" strings and stable-sorts them. randomTexts feeds both with seeded random
 * strings. The tests check agreement for tricky and plain alphabets in two locales, for CP1251
 * input and for long shared beginnings. They also check that ordinary names do not need full keys,
 * that size is not limited, that clear works, and which locale SorterLocale chooses.
 */
#include "textfile/Cp1251.h"
#include "tests/support/QtPrinters.h"
#include "viewer/catalog/Sorter.h"

#include <QCollator>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {
// A fixed Russian locale makes the order independent of the machine's system locale.
const QLocale kRussian(QLocale::Russian, QLocale::Russia);

// The order the collator itself gives: full keys, equal entries in the order added.
std::vector<qint64> collatorOrder(const QStringList& entries, const QLocale& locale) {
    // Case-insensitive, like the Sorter being checked.
    QCollator c(locale);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    for (const QString& e : entries) keys.push_back(c.sortKey(e));
    std::vector<qint64> order(size_t(entries.size()));
    std::iota(order.begin(), order.end(), 0);
    // Returns indexes into entries. The tests number entry i as i, so these are the numbers
    // sortedNumbers must return, and ties keep the order in which entries were added.
    std::stable_sort(order.begin(), order.end(), [&](qint64 a, qint64 b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    return order;
}

QStringList randomTexts(const QString& alphabet, int count, unsigned seed) {
    // A fixed seed makes the texts the same on every run.
    std::mt19937 rng(seed);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString s;
        // Lengths run from 1 to 12, and each character is drawn from the alphabet by a modulo.
        const int len = 1 + int(rng() % 12);
        for (int k = 0; k < len; ++k) s += alphabet[qsizetype(rng() % unsigned(alphabet.size()))];
        out << s;
    }
    return out;
}
}  // namespace

TEST(Sorter, CaseInsensitiveNumbersAsText) {
    Sorter s(kRussian);
    const QStringList names = {"яблоко", "Арбуз", "апельсин", "Ёж", "еж", "Одно", "Одно", "Одно"};
    for (qsizetype i = 0; i < names.size(); ++i) s.add(names[i], i + 1);
    s.add(u"Одно", 10);
    s.addEntry(u"Одно 2 x 11");  // the number is the text after the last blank
    // Numbers compare as text after the name, so among the "Одно" entries 10 ("Одно 10") comes
    // before 11 ("Одно 2 x 11"), then 6, 7 and 8, because '1' < '2' < '6'; "яблоко", number 1, is
    // last.
    EXPECT_EQ(s.sortedNumbers(), std::vector<qint64>({3, 2, 4, 5, 10, 11, 6, 7, 8, 1}));
}

TEST(Sorter, SameOrderAsTheCollator) {
    // Russian and Latin letters in both cases, ё, digits, punctuation, a
    // control code and characters that collate as several ("№", "…", "™").
    const QString tricky = QString::fromUtf8("аАбБеЕёЁжЖяЯaAbBzZ019 -.,\"'()\t№…™«»—ЇїІіЎўЂђ") + QChar(1) + QChar(0xAD);
    const QString plain = QString::fromUtf8("аАбБвВеЕёЁжЖзЗоОяЯaAbBzZ0129 -.,\"()");
    for (const QString& alphabet : {tricky, plain}) {
        for (const QLocale& locale : {kRussian, QLocale(QLocale::English, QLocale::UnitedStates)}) {
            // Seed 7 gives every locale and alphabet pair the same 3000 texts.
            const QStringList texts = randomTexts(alphabet, 3000, 7);
            Sorter s(locale);
            QStringList entries;
            for (qsizetype i = 0; i < texts.size(); ++i) {
                s.add(texts[i], i);
                // The reference compares "text i", so equal texts must be ordered by their number
                // as text, as the Sorter does.
                entries << texts[i] + ' ' + QString::number(i);
            }
            EXPECT_EQ(s.sortedNumbers(), collatorOrder(entries, locale)) << locale.name().toStdString();
            // Only the plain alphabet is required to stay off the full-key path; the tricky one
            // may use it.
            if (alphabet == plain) {
                EXPECT_FALSE(s.usedFullKeys()) << "ordinary names should not need the slow path";
            }
        }
    }
    // windows-1251 input sorts as its text.
    Sorter a(kRussian), b(kRussian);
    // Each of the 256 bytes followed by "x": addCp1251 must give the same order as decoding with
    // cp1251::decode and calling add.
    for (int byte = 0; byte < 256; ++byte) {
        const QByteArray text = QByteArray(1, char(byte)) + "x";
        a.addCp1251(text, byte);
        b.add(cp1251::decode(text), byte);
    }
    EXPECT_EQ(a.sortedNumbers(), b.sortedNumbers());
}

TEST(Sorter, LongSharedBeginnings) {
    // Names of one artist share their first dozens of characters; some end
    // exactly where another goes on, some differ only in case, one is very long.
    const QString artist = QString::fromUtf8("Квартет «Сизый Ветер» - ");
    const QString words = QString::fromUtf8("Лиловые фонари над рекой, свинг на водокачке");
    QStringList texts;
    // Every prefix of words, from empty to whole, in its own case and in upper case, gives pairs
    // that differ only in case, each a prefix of the next.
    for (qsizetype n = 0; n <= words.size(); ++n) {
        texts << artist + words.left(n) << (artist + words.left(n)).toUpper();
    }
    const QStringList tails = randomTexts(QString::fromUtf8("аАбБёЁеЕ -."), 400, 11);
    for (const QString& tail : tails) texts << artist + tail;
    // The artist part is 24 characters, so the longest names are about 48000 characters; one
    // differs from another only by a trailing 'a', and a third is 24 characters shorter.
    texts << artist.repeated(2000) << artist.repeated(2000) + QLatin1Char('a') << artist.repeated(1999);
    std::mt19937 rng(5);
    // A fixed shuffle keeps the order of adding apart from the sorted order.
    std::shuffle(texts.begin(), texts.end(), rng);

    Sorter s(kRussian);
    QStringList entries;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        s.add(texts[i], i);
        entries << texts[i] + ' ' + QString::number(i);
    }
    EXPECT_EQ(s.sortedNumbers(), collatorOrder(entries, kRussian));
    EXPECT_FALSE(s.usedFullKeys());
}

TEST(Sorter, NoCapacityLimit) {
    Sorter s(kRussian);
    const int n = 70000;
    // Added in descending order with six-digit zero-padded numbers, so text order equals numeric
    // order and the result must be exactly 1..70000.
    for (int i = n; i >= 1; --i) s.add(QStringLiteral("Диск %1").arg(i, 6, 10, QLatin1Char('0')), i);
    const auto order = s.sortedNumbers();
    ASSERT_EQ(order.size(), size_t(n));
    for (int i = 0; i < n; ++i) ASSERT_EQ(order[size_t(i)], i + 1);
    // After clear, size is 0 and sorting gives an empty vector.
    s.clear();
    EXPECT_EQ(s.size(), 0);
    EXPECT_TRUE(s.sortedNumbers().empty());
}

TEST(Sorter, LocaleFallsBackToRussian) {
    // The system locale is expected unless its language is C, and Russian is expected in that
    // case.
    const QLocale l = SorterLocale();
    if (QLocale::system().language() == QLocale::C)
        EXPECT_EQ(l.language(), QLocale::Russian);
    else
        EXPECT_EQ(l, QLocale::system());
}
