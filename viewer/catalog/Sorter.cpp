#include "viewer/catalog/Sorter.h"

#include "textfile/Cp1251.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <numeric>
#include <type_traits>

QLocale SorterLocale() {
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::C) return QLocale(QLocale::Russian, QLocale::Russia);
    return system;
}

// For every character of windows-1251: the primary classes it collates as,
// numbered in collation order. Characters the collator ignores have none; a
// character that collates like several (such as "№" like "No") has several.
struct Sorter::Classes {
    static constexpr quint32 Unknown = 0xFFFFFFFFu;
    // Per UTF-16 code unit: bits 0-7 the number of classes (0 = ignorable),
    // then one byte per class. Unknown for characters outside windows-1251.
    std::vector<quint32> of = std::vector<quint32>(65536, Unknown);
    // The same for each byte of windows-1251 (every one is known).
    std::array<quint32, 256> ofCp1251{};
    bool usable = true;

    explicit Classes(const QCollator& c);
};

Sorter::Classes::Classes(const QCollator& c) {
    const auto& unicode = cp1251::toUnicodeTable();
    auto str = [](std::initializer_list<char16_t> chars) {
        QString s;
        for (char16_t ch : chars) s.append(QChar(ch));
        return s;
    };

    std::vector<char16_t> placed;
    for (const char16_t u : unicode) {
        if (c.compare(str({u'a', u, u'b'}), QStringLiteral("ab")) == 0)
            of[u] = 0;
        else
            placed.push_back(u);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [&](char16_t a, char16_t b) { return c.compare(str({a}), str({b})) < 0; });

    // Neighbours that differ only in case or accent share a class: what
    // follows them decides ("ёа" before "еб").
    std::vector<QString> representatives;  // one text per class, in class order
    QHash<char16_t, int> classOf;
    for (const char16_t u : placed) {
        bool same = false;
        if (!representatives.empty()) {
            const QString& prev = representatives.back();
            same = c.compare(prev, str({u})) == 0 ||
                   c.compare(str({u, u'a'}), prev + QLatin1Char('b')) < 0;
        }
        if (!same) representatives.push_back(str({u}));
        classOf.insert(u, int(representatives.size()));
    }
    if (representatives.size() > 254) {
        usable = false;
        return;
    }

    auto primaryEqual = [&](const QString& a, const QString& b) {
        return c.compare(a, b) == 0 ||
               (c.compare(a + QLatin1Char('b'), b + QLatin1Char('a')) > 0 &&
                c.compare(a + QLatin1Char('a'), b + QLatin1Char('b')) < 0);
    };
    for (const char16_t u : placed) {
        const int own = classOf.value(u);
        quint32 packed = 1u | (quint32(own) << 8);
        // A character alone in its class may collate as a sequence of others:
        // build that sequence greedily from the largest class text not after it.
        const bool alone = std::count_if(placed.begin(), placed.end(),
                                         [&](char16_t v) { return classOf.value(v) == own; }) == 1;
        if (alone) {
            const QString target = str({u});
            QString prefix;
            std::vector<int> seq;
            for (int depth = 0; depth < 3; ++depth) {
                int best = 0;
                for (int k = 1; k <= int(representatives.size()); ++k) {
                    if (k == own) continue;
                    if (c.compare(prefix + representatives[size_t(k - 1)], target) <= 0) best = k;
                }
                if (best == 0) break;
                prefix += representatives[size_t(best - 1)];
                seq.push_back(best);
                // Only a text whose collation starts with the prefix can match it.
                if (c.compare(prefix + representatives.back(), target) < 0) break;
                if (primaryEqual(prefix, target)) {
                    if (seq.size() > 1) {
                        packed = quint32(seq.size());
                        for (size_t i = 0; i < seq.size(); ++i) packed |= quint32(seq[i]) << (8 * (i + 1));
                    }
                    break;
                }
            }
        }
        of[u] = packed;
    }
    for (int b = 0; b < 256; ++b) ofCp1251[size_t(b)] = of[unicode[size_t(b)]];
}

namespace {

// Writes the classes of n characters at out and returns the end, or nullptr
// at a character the table does not know. Every character writes three
// bytes and keeps as many as it has classes, so out needs 3 * n bytes.
template <class Char>
char* appendClasses(char* out, const Char* in, qsizetype n, const quint32* of) {
    for (qsizetype i = 0; i < n; ++i) {
        const quint32 v = of[static_cast<std::make_unsigned_t<Char>>(in[i])];
        if (v == Sorter::Classes::Unknown) return nullptr;
        out[0] = char(v >> 8);
        out[1] = char(v >> 16);
        out[2] = char(v >> 24);
        out += v & 0xFF;
    }
    return out;
}

std::shared_ptr<const Sorter::Classes> classesFor(const QLocale& locale, const QCollator& collator) {
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<const Sorter::Classes>> cache;
    const std::lock_guard<std::mutex> lock(mutex);
    auto& slot = cache[locale.name()];
    if (!slot) slot = std::make_shared<const Sorter::Classes>(collator);
    return slot;
}
}  // namespace

Sorter::Sorter() : Sorter(SorterLocale()) {}

Sorter::Sorter(const QLocale& locale) : collator_(locale) {
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    // Whole entries are compared as text, so "x 10" comes before "x 2".
    collator_.setNumericMode(false);
    collator_.setIgnorePunctuation(false);
    classes_ = classesFor(locale, collator_);
    cheapKeys_ = classes_->usable;
}

Sorter::~Sorter() = default;

void Sorter::clear() {
    text_.resize(0);
    keys_.resize(0);
    entries_.clear();
    cheapKeys_ = classes_->usable;
}

void Sorter::appendNumber(qint64 number) {
    char digits[24];
    int n = 0;
    quint64 v = number < 0 ? quint64(-(number + 1)) + 1 : quint64(number);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (number < 0) digits[n++] = '-';
    while (n) text_.append(QLatin1Char(digits[--n]));
}

void Sorter::add(QStringView text, qint64 number) {
    const qsizetype start = text_.size();
    text_.append(text);
    text_.append(QLatin1Char(' '));
    appendNumber(number);
    finishEntry(start, number);
}

void Sorter::addCp1251(QByteArrayView text, qint64 number) {
    const qsizetype start = text_.size();
    const auto& unicode = cp1251::toUnicodeTable();
    text_.resize(start + text.size());
    QChar* dst = text_.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) dst[i] = QChar(unicode[static_cast<unsigned char>(text[i])]);
    text_.append(QLatin1Char(' '));
    appendNumber(number);
    finishEntry(start, number, text);
}

void Sorter::addEntry(QStringView entry) {
    const qsizetype blank = entry.lastIndexOf(QLatin1Char(' '));
    bool ok = false;
    const qint64 number = entry.sliced(blank + 1).toLongLong(&ok);
    const qsizetype start = text_.size();
    text_.append(entry);
    finishEntry(start, ok ? number : -1);
}

void Sorter::finishEntry(qsizetype start, qint64 number, QByteArrayView cp1251Head) {
    Entry e;
    e.text = start;
    e.textSize = text_.size() - start;
    e.number = number;
    e.key = keys_.size();
    if (cheapKeys_) {
        keys_.resize(e.key + 3 * e.textSize);
        char* out = keys_.data() + e.key;
        out = appendClasses(out, cp1251Head.data(), cp1251Head.size(), classes_->ofCp1251.data());
        const char16_t* in = reinterpret_cast<const char16_t*>(text_.constData()) + start;
        if (out) out = appendClasses(out, in + cp1251Head.size(), e.textSize - cp1251Head.size(), classes_->of.data());
        if (!out) {
            cheapKeys_ = false;
            out = keys_.data() + e.key;
        }
        e.keySize = out - (keys_.constData() + e.key);
        keys_.resize(e.key + e.keySize);
    }
    entries_.push_back(e);
}

bool Sorter::sortedExactly(const std::vector<qint32>& order) const {
    for (size_t i = 1; i < order.size(); ++i) {
        const int r = collator_.compare(textOf(entries_[size_t(order[i - 1])]), textOf(entries_[size_t(order[i])]));
        if (r > 0 || (r == 0 && order[i - 1] > order[i])) return false;
    }
    return true;
}

std::vector<qint32> Sorter::orderByCheapKeys() const {
    // Entries are sorted by eight key bytes read as one number (class bytes
    // are never 0, so a key that ends within them, padded with zeros, comes
    // before the longer keys it starts), then each run of equal numbers by
    // the next eight bytes, and so on: names that share a long beginning
    // cost no byte-by-byte comparison. A list of runs still to sort, not
    // recursion, so that a hostile name of any length needs no deep stack.
    struct Item {
        quint64 head;
        qint32 entry;
    };
    struct Run {
        size_t from, to;
        qsizetype depth;  // key bytes all entries of the run share
    };
    const char* keys = keys_.constData();
    auto headAt = [&](const Entry& e, qsizetype depth) {
        if (e.keySize - depth >= 8) return qFromBigEndian<quint64>(keys + e.key + depth);
        quint64 head = 0;
        for (qsizetype i = depth; i < depth + 8; ++i)
            head = (head << 8) | (i < e.keySize ? static_cast<unsigned char>(keys[e.key + i]) : 0u);
        return head;
    };
    std::vector<Item> items(entries_.size());
    for (size_t i = 0; i < items.size(); ++i) items[i].entry = qint32(i);
    std::vector<Run> runs{Run{0, items.size(), 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        const auto first = items.begin() + qsizetype(run.from), last = items.begin() + qsizetype(run.to);
        for (auto it = first; it != last; ++it) it->head = headAt(entries_[size_t(it->entry)], run.depth);
        std::sort(first, last, [](const Item& x, const Item& y) { return x.head < y.head; });
        for (auto same = first; same != last;) {
            auto end = same + 1;
            while (end != last && end->head == same->head) ++end;
            if (end - same > 1) {
                // Keys that end within these bytes are equal, and come before
                // the keys that go on.
                const qsizetype depth = run.depth + 8;
                const auto goOn = std::partition(
                    same, end, [&](const Item& x) { return entries_[size_t(x.entry)].keySize <= depth; });
                std::sort(same, goOn, [&](const Item& x, const Item& y) {
                    const int r = collator_.compare(textOf(entries_[size_t(x.entry)]), textOf(entries_[size_t(y.entry)]));
                    return r != 0 ? r < 0 : x.entry < y.entry;
                });
                if (end - goOn > 1) runs.push_back(Run{size_t(goOn - items.begin()), size_t(end - items.begin()), depth});
            }
            same = end;
        }
    }
    std::vector<qint32> order(items.size());
    for (size_t i = 0; i < items.size(); ++i) order[i] = items[i].entry;
    return order;
}

std::vector<qint64> Sorter::sortedNumbers() const {
    std::vector<qint32> order;
    if (cheapKeys_) order = orderByCheapKeys();
    usedFullKeys_ = !cheapKeys_ || !sortedExactly(order);
    if (usedFullKeys_) {
        std::vector<QCollatorSortKey> full;
        full.reserve(entries_.size());
        for (const Entry& e : entries_) full.push_back(collator_.sortKey(textOf(e).toString()));
        order.resize(entries_.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](qint32 a, qint32 b) { return full[size_t(a)].compare(full[size_t(b)]) < 0; });
    }

    std::vector<qint64> out;
    out.reserve(order.size());
    for (const qint32 i : order) out.push_back(entries_[size_t(i)].number);
    return out;
}
