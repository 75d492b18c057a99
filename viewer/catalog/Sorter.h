#pragma once
// The sorter behind the section files and the index: an ordered list of
// entries "text + blank + number", compared case-insensitively in the user's
// collation, read back as the numbers after each entry's last blank. There is
// no limit on the number of entries.
//
// Collating every pair of entries, or computing a full collation key for
// every entry, is what makes sorting hundreds of thousands of names slow. So
// each entry first gets a cheap key: the collation's primary class of each of
// its characters, taken from a table built once per locale from the collator
// itself. Entries are sorted by these keys (the collator breaks ties) and the
// result is then checked pair by pair with the collator. Only if that check
// finds a pair out of order (a character the table could not place exactly)
// are the entries sorted again by full collation keys. Either way the order is
// exactly the collator's, with equal entries in the order they were added.

#include <QByteArray>
#include <QByteArrayView>
#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// The collation the sorter uses: the user's locale, or Russian when the
// system runs in the C/POSIX locale (which carries no collation of its own).
QLocale SorterLocale();

class Sorter {
public:
    Sorter();
    explicit Sorter(const QLocale& locale);
    ~Sorter();

    void clear();
    qsizetype size() const { return qsizetype(entries_.size()); }

    // Adds the entry text + " " + number.
    void add(QStringView text, qint64 number);
    // The same for a windows-1251 text.
    void addCp1251(QByteArrayView text, qint64 number);
    // Adds a whole entry; its number is the text after its last blank
    // (-1 when that is not a decimal number).
    void addEntry(QStringView entry);

    // The numbers of all entries, ordered by their entries.
    std::vector<qint64> sortedNumbers() const;

    // How the last sortedNumbers() call ordered: true when it had to fall
    // back to full collation keys.
    bool usedFullKeys() const { return usedFullKeys_; }

    struct Classes;

private:
    struct Entry {
        qsizetype text = 0;  // in text_
        qsizetype textSize = 0;
        qsizetype key = 0;  // in keys_
        qsizetype keySize = 0;
        qint64 number = 0;
    };
    void appendNumber(qint64 number);
    // Ends the entry that starts at text_[start]. When the entry begins with
    // windows-1251 bytes, the cheap key of that part is taken from them (the
    // same characters, in a table of 256).
    void finishEntry(qsizetype start, qint64 number, QByteArrayView cp1251Head = {});
    QStringView textOf(const Entry& e) const { return QStringView(text_).sliced(e.text, e.textSize); }
    bool sortedExactly(const std::vector<qint32>& order) const;
    // Orders entries by their cheap keys, eight key bytes at a time; entries
    // with equal keys by the collator, then in the order added.
    std::vector<qint32> orderByCheapKeys() const;

    QCollator collator_;
    std::shared_ptr<const Classes> classes_;
    QString text_;    // all entries back to back
    QByteArray keys_;  // all cheap keys back to back
    std::vector<Entry> entries_;
    bool cheapKeys_ = true;  // false once an entry holds a character the table does not know
    mutable bool usedFullKeys_ = false;
};
