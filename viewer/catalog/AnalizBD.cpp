#include "AnalizBD.h"

#include "CatalogIndex.h"
#include "CatalogueCommit.h"
#include "Cp1251.h"
#include "PageSkeleton.h"
#include "Scrambler.h"
#include "Sorter.h"
#include "TextFile.h"
#include "clsBaza.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Matching. Every literal the parser looks for is ASCII, so lower-casing only
// the ASCII letters finds the same places as lower-casing the whole line, and
// positions stay those of the line itself.

struct Literal {
    const char* text;  // lower case
    qsizetype size;
    qsizetype anchor;  // index of the first non-letter, searched for with memchr
    // Literals of 4 bytes or more are compared as two machine words (the
    // first and the last width bytes, overlapping): letters are lower-cased by
    // setting bit 0x20, other bytes must be equal.
    int width;
    quint64 headCase, head, tailCase, tail;
};

constexpr qsizetype firstNonLetter(const char* s) {
    qsizetype i = 0;
    while (s[i] >= 'a' && s[i] <= 'z') ++i;
    return i;
}

constexpr qsizetype length(const char* s) {
    qsizetype i = 0;
    while (s[i]) ++i;
    return i;
}

// The bytes s[from..from+width) as the word a load from memory gives.
constexpr quint64 word(const char* s, qsizetype from, int width, bool caseBits) {
    quint64 v = 0;
    for (int k = 0; k < width; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[from + k]);
        const unsigned char b = caseBits ? ((c >= 'a' && c <= 'z') ? 0x20 : 0) : c;
        const int shift = std::endian::native == std::endian::little ? 8 * k : 8 * (width - 1 - k);
        v |= quint64(b) << shift;
    }
    return v;
}

constexpr Literal literal(const char* s) {
    const qsizetype n = length(s);
    const int w = n >= 8 ? 8 : n >= 4 ? 4 : 0;
    return Literal{s,
                   n,
                   firstNonLetter(s),
                   w,
                   w ? word(s, 0, w, true) : 0,
                   w ? word(s, 0, w, false) : 0,
                   w ? word(s, n - w, w, true) : 0,
                   w ? word(s, n - w, w, false) : 0};
}

constexpr Literal kCategories = literal("<categories>");
constexpr Literal kCategoriesEnd = literal("</categories>");
constexpr Literal kIdEquals = literal("id=");
constexpr Literal kOfferMarker = literal("<offer id=\"");

// The tag table, in the order in which a line's tags are tried.
enum Tag { TagCategoryId, TagCurrencyId, TagPrice, TagUrl, TagName, TagDescription, TagNone };
constexpr Literal kTags[] = {literal("<categoryid>"), literal("<currencyid>"), literal("<price>"),
                             literal("<url>"),        literal("<name>"),       literal("<description>")};

// Whether lit starts at p; p has at least lit.size bytes.
inline bool matchesAt(const char* p, const Literal& lit) {
    if (lit.width == 8) {
        quint64 h, t;
        std::memcpy(&h, p, 8);
        std::memcpy(&t, p + lit.size - 8, 8);
        return ((h | lit.headCase) == lit.head) & ((t | lit.tailCase) == lit.tail);
    }
    if (lit.width == 4) {
        quint32 h, t;
        std::memcpy(&h, p, 4);
        std::memcpy(&t, p + lit.size - 4, 4);
        return ((h | quint32(lit.headCase)) == quint32(lit.head)) & ((t | quint32(lit.tailCase)) == quint32(lit.tail));
    }
    for (qsizetype k = 0; k < lit.size; ++k) {
        const char want = lit.text[k];
        const char c = p[k];
        if (want >= 'a' && want <= 'z') {
            if ((c | 0x20) != want) return false;
        } else if (c != want) {
            return false;
        }
    }
    return true;
}

// Index of the first occurrence of lit in line, case-insensitively; -1 if none.
qsizetype find(QByteArrayView line, const Literal& lit) {
    const char* b = line.data();
    const qsizetype n = line.size();
    if (n < lit.size) return -1;
    const char anchorChar = lit.text[lit.anchor];
    const qsizetype last = n - lit.size + lit.anchor;
    for (qsizetype from = lit.anchor; from <= last;) {
        const void* hit = std::memchr(b + from, anchorChar, size_t(last - from + 1));
        if (!hit) return -1;
        const qsizetype a = static_cast<const char*>(hit) - b;
        if (matchesAt(b + a - lit.anchor, lit)) return a - lit.anchor;
        from = a + 1;
    }
    return -1;
}

bool contains(QByteArrayView line, const Literal& lit) { return find(line, lit) >= 0; }

// The first tag of the table that the line contains.
Tag firstTag(QByteArrayView line) {
    int best = TagNone;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
        const void* hit = std::memchr(p, '<', size_t(end - p));
        if (!hit) break;
        p = static_cast<const char*>(hit);
        const qsizetype rest = end - p;
        for (int t = 0; t < best; ++t) {
            if (rest >= kTags[t].size && matchesAt(p, kTags[t])) {
                best = t;
                break;
            }
        }
        if (best == 0) break;
        ++p;
    }
    return static_cast<Tag>(best);
}

// ---------------------------------------------------------------------------
// Reading the price list line by line in large chunks. A line ends at CR LF or
// a lone CR; a lone LF stays in the line. A price list declared as UTF-8 (or
// starting with its byte order mark) that is UTF-8 throughout is converted to
// windows-1251 as it is read; characters that code page lacks become numeric
// character references. A file that only claims to be UTF-8 is read as
// windows-1251, like a file that declares nothing.

bool declaresUtf8(QByteArrayView head) {
    if (head.startsWith("\xEF\xBB\xBF")) return true;
    qsizetype i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
    QByteArray decl = head.sliced(i, std::min<qsizetype>(1024, head.size() - i)).toByteArray().toLower();
    if (!decl.startsWith("<?xml")) return false;
    const qsizetype close = decl.indexOf("?>");
    if (close >= 0) decl.truncate(close);
    qsizetype p = decl.indexOf("encoding");
    if (p < 0) return false;
    p += 8;
    auto skipBlanks = [&] {
        while (p < decl.size() && (decl[p] == ' ' || decl[p] == '\t' || decl[p] == '\r' || decl[p] == '\n')) ++p;
    };
    skipBlanks();
    if (p >= decl.size() || decl[p] != '=') return false;
    ++p;
    skipBlanks();
    if (p >= decl.size() || (decl[p] != '"' && decl[p] != '\'')) return false;
    const char quote = decl[p++];
    const qsizetype end = decl.indexOf(quote, p);
    if (end < 0) return false;
    const QByteArray name = decl.mid(p, end - p).trimmed();
    return name == "utf-8" || name == "utf8";
}

// Checks UTF-8 piece by piece: shortest forms only, no surrogates, nothing
// above U+10FFFF.
class Utf8Check {
public:
    bool feed(QByteArrayView bytes) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const qsizetype n = bytes.size();
        qsizetype i = 0;
        while (i < n) {
            if (need_ == 0) {
                while (i + 8 <= n) {  // plain ASCII, eight bytes at a time
                    quint64 w;
                    std::memcpy(&w, p + i, 8);
                    if (w & 0x8080808080808080ull) break;
                    i += 8;
                }
                if (i >= n) break;
                const unsigned char c = p[i++];
                if (c < 0x80) continue;
                lo_ = 0x80;
                hi_ = 0xBF;
                if (c >= 0xC2 && c <= 0xDF) {
                    need_ = 1;
                } else if (c >= 0xE0 && c <= 0xEF) {
                    need_ = 2;
                    if (c == 0xE0) lo_ = 0xA0;
                    if (c == 0xED) hi_ = 0x9F;
                } else if (c >= 0xF0 && c <= 0xF4) {
                    need_ = 3;
                    if (c == 0xF0) lo_ = 0x90;
                    if (c == 0xF4) hi_ = 0x8F;
                } else {
                    return false;
                }
            } else {
                const unsigned char c = p[i++];
                if (c < lo_ || c > hi_) return false;
                lo_ = 0x80;
                hi_ = 0xBF;
                --need_;
            }
        }
        return true;
    }
    bool complete() const { return need_ == 0; }

private:
    int need_ = 0;
    unsigned char lo_ = 0x80, hi_ = 0xBF;
};

class LineReader {
public:
    enum class Opened { Ok, NotFound, Failed };

    Opened open(const QString& path) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            const QFileInfo info(path);
            return info.dir().exists() && !info.exists() ? Opened::NotFound : Opened::Failed;
        }
        // Tests play a read error (EIO) at a chosen byte of the file.
        bool hooked = false;
        failAt_ = qEnvironmentVariable("KATALOG_TEST_READ_FAIL_AT").toLongLong(&hooked);
        if (!hooked) failAt_ = -1;
        buf_.resize(kChunk);
        const qint64 got = readRaw(buf_.data(), kChunk);
        if (got <= 0) {
            eof_ = true;
            return Opened::Ok;
        }
        end_ = got;
        if (declaresUtf8(QByteArrayView(buf_.constData(), end_)) && wholeFileIsUtf8()) {
            utf8_.emplace(QStringConverter::Utf8);
            const QByteArray raw(buf_.constData(), end_);
            end_ = 0;
            appendConverted(raw);
        }
        return Opened::Ok;
    }

    // Whether a read failed: what was read is then not the whole file.
    bool failed() const { return error_; }
    // Whether the file ends as a whole price list does, with its closing tag:
    // a download cut short does not.
    bool complete() const { return tail_.toLower().endsWith("</yml_catalog>"); }

    // The next line, valid until the next call; false at the end of the file.
    bool next(QByteArrayView& line) {
        for (;;) {
            const char* b = buf_.constData();
            if (scan_ < end_) {
                const void* cr = std::memchr(b + scan_, '\r', size_t(end_ - scan_));
                if (cr) {
                    const qsizetype p = static_cast<const char*>(cr) - b;
                    if (p + 1 < end_ || eof_) {
                        line = QByteArrayView(b + begin_, p - begin_);
                        begin_ = p + 1;
                        if (begin_ < end_ && b[begin_] == '\n') ++begin_;
                        scan_ = begin_;
                        return true;
                    }
                    scan_ = p;  // a CR at the end: whether an LF follows is not known yet
                } else {
                    scan_ = end_;
                }
            }
            if (eof_) {
                if (begin_ >= end_) return false;
                line = QByteArrayView(b + begin_, end_ - begin_);
                begin_ = scan_ = end_;
                return true;
            }
            fill();
        }
    }

private:
    static constexpr qsizetype kChunk = qsizetype(4) << 20;
    static constexpr qsizetype kTail = 64;

    qint64 readRaw(char* dst, qint64 max) {
        if (error_) return -1;
        if (failAt_ >= 0) {
            if (offset_ >= failAt_) {
                error_ = true;
                return -1;
            }
            max = std::min(max, failAt_ - offset_);
        }
        const qint64 got = file_.read(dst, max);
        if (got < 0) {
            error_ = true;
            return -1;
        }
        offset_ += got;
        noteTail(QByteArrayView(dst, got));
        return got;
    }

    // Keeps the end of what was read, a run of blanks after it shrunk to one.
    void noteTail(QByteArrayView chunk) {
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        qsizetype e = chunk.size();
        while (e > 0 && blank(chunk[e - 1])) --e;
        if (e > 0) {
            if (blankAfterTail_) tail_.append(' ');
            tail_.append(chunk.first(e).last(std::min(e, kTail)));
            if (tail_.size() > kTail) tail_.remove(0, tail_.size() - kTail);
            blankAfterTail_ = false;
        }
        if (e < chunk.size()) blankAfterTail_ = true;
    }

    // Reads the rest of the file once to see whether all of it is UTF-8, then
    // goes back to where the first chunk ended.
    bool wholeFileIsUtf8() {
        Utf8Check check;
        if (!check.feed(QByteArrayView(buf_.constData(), end_))) return false;
        const qint64 resume = offset_;
        const QByteArray tail = tail_;
        const bool blank = blankAfterTail_;
        raw_.resize(kChunk);
        bool valid = true;
        for (;;) {
            const qint64 got = readRaw(raw_.data(), kChunk);
            if (got < 0) return false;  // failed() tells; nothing more is read
            if (got == 0) break;
            if (!check.feed(QByteArrayView(raw_.constData(), got))) {
                valid = false;
                break;
            }
        }
        valid = valid && check.complete();
        if (!file_.seek(resume)) {
            error_ = true;
            return false;
        }
        offset_ = resume;
        tail_ = tail;
        blankAfterTail_ = blank;
        return valid;
    }

    void compact() {
        if (begin_ == 0) return;
        const qsizetype kept = end_ - begin_;
        std::memmove(buf_.data(), buf_.constData() + begin_, size_t(kept));
        scan_ -= begin_;
        end_ = kept;
        begin_ = 0;
    }

    void ensureRoom(qsizetype room) {
        if (buf_.size() - end_ < room) buf_.resize(end_ + room);
    }

    void appendConverted(QByteArrayView raw) {
        const QString text = (*utf8_)(raw);
        const QByteArray bytes = cp1251::encodeWithReferences(text);
        ensureRoom(bytes.size());
        std::memcpy(buf_.data() + end_, bytes.constData(), size_t(bytes.size()));
        end_ += bytes.size();
    }

    void fill() {
        compact();
        if (!utf8_) {
            ensureRoom(kChunk);
            const qint64 got = readRaw(buf_.data() + end_, kChunk);
            if (got <= 0)
                eof_ = true;
            else
                end_ += got;
            return;
        }
        raw_.resize(kChunk);
        const qint64 got = readRaw(raw_.data(), kChunk);
        if (got <= 0) {
            eof_ = true;
            return;
        }
        appendConverted(QByteArrayView(raw_.constData(), got));
    }

    QFile file_;
    QByteArray buf_;  // the unread part is [begin_, end_)
    qsizetype begin_ = 0;
    qsizetype end_ = 0;
    qsizetype scan_ = 0;  // no CR in [begin_, scan_)
    bool eof_ = false;
    bool error_ = false;
    qint64 offset_ = 0;   // bytes read from the file
    qint64 failAt_ = -1;  // the tests' read error
    QByteArray tail_;
    bool blankAfterTail_ = false;
    std::optional<QStringDecoder> utf8_;
    QByteArray raw_;
};

// ---------------------------------------------------------------------------
// The import's categories and their goods.

struct Kategoriya {
    QByteArray Id;
    QByteArray Name;
    std::unique_ptr<clsBaza> Baza;
    // Names holding bytes that scrambling does not bring back (line feeds and
    // other control codes), kept as they were so that the sort sees them.
    std::unordered_map<qint32, QByteArray> plainNames;
};

bool hasControlByte(QByteArrayView s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 32) return true;
    return false;
}

// Stores the offers into their categories' record stores on a second thread,
// so that scrambling and storing run alongside the reading of the price list.
// The offers travel in batches, in file order, and only this thread touches
// the stores until finish(); the category list itself is complete before the
// first offer (categories come only before the offers).
class GoodsStorer {
public:
    explicit GoodsStorer(std::vector<Kategoriya>& kategorii) : kategorii_(kategorii), thread_([this] { run(); }) {}
    ~GoodsStorer() { finish(); }

    void add(qint32 kategoriya, const std::string& price, const std::string& currency, const std::string& url,
             const std::string& name, const std::string& description) {
        Batch& b = current_;
        b.kategoriya.push_back(kategoriya);
        b.bytes.append(price).append(1, ' ').append(currency);
        b.sizes.push_back(quint32(price.size() + 1 + currency.size()));
        for (const std::string* field : {&url, &name, &description}) {
            b.bytes.append(*field);
            b.sizes.push_back(quint32(field->size()));
        }
        if (b.bytes.size() >= kBatchBytes) flush();
    }

    // Hands over what is left and waits until everything is stored.
    void finish() {
        if (!thread_.joinable()) return;
        flush();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

private:
    static constexpr size_t kBatchBytes = 256 << 10;
    static constexpr size_t kMaxQueued = 16;  // bounds the memory held in flight

    struct Batch {
        std::vector<qint32> kategoriya;
        std::vector<quint32> sizes;  // four per offer
        std::string bytes;
        void clear() {
            kategoriya.clear();
            sizes.clear();
            bytes.clear();
        }
    };

    void flush() {
        if (current_.kategoriya.empty()) return;
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return queue_.size() < kMaxQueued; });
        queue_.push_back(std::move(current_));
        current_ = Batch();
        if (!spare_.empty()) {
            current_ = std::move(spare_.back());
            spare_.pop_back();
        }
        lock.unlock();
        changed_.notify_all();
    }

    void run() {
        for (;;) {
            Batch b;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return closed_ || !queue_.empty(); });
                if (queue_.empty()) return;
                b = std::move(queue_.front());
                queue_.pop_front();
            }
            changed_.notify_all();
            store(b);
            b.clear();
            const std::lock_guard<std::mutex> lock(mutex_);
            spare_.push_back(std::move(b));
        }
    }

    void store(const Batch& b) {
        const char* at = b.bytes.data();
        for (size_t o = 0; o < b.kategoriya.size(); ++o) {
            Kategoriya& k = kategorii_[size_t(b.kategoriya[o])];
            if (!k.Baza) k.Baza = std::make_unique<clsBaza>();
            for (int f = 0; f < 4; ++f) {
                const QByteArrayView field(at, qsizetype(b.sizes[4 * o + size_t(f)]));
                k.Baza->Add(2 + f, field);
                if (f == 2 && hasControlByte(field)) k.plainNames.emplace(k.Baza->KolTovarov, field.toByteArray());
                at += field.size();
            }
        }
    }

    std::vector<Kategoriya>& kategorii_;
    Batch current_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> queue_;
    std::vector<Batch> spare_;
    bool closed_ = false;
    std::thread thread_;
};

class PriceListParser {
public:
    explicit PriceListParser(std::vector<Kategoriya>& kategorii) : kategorii_(kategorii) {}

    // Reads every line; true when at least one offer was stored.
    bool run(LineReader& reader) {
        QByteArrayView line;
        while (reader.next(line)) take(line);
        if (offerLinesLeft_ > 0 || wantDescription_) finishOffer();  // the file ended inside an offer
        if (storer_) storer_->finish();
        return stored_;
    }

private:
    void take(QByteArrayView line) {
        if (wantDescription_) {
            values_[TagDescription].assign(line.data(), size_t(line.size()));
            wantDescription_ = false;
            if (offerLinesLeft_ == 0) finishOffer();
            return;
        }
        if (offerLinesLeft_ > 0) {
            --offerLinesLeft_;
            const Tag tag = firstTag(line);
            if (tag == TagDescription) {
                wantDescription_ = true;  // the text is the next line, not one of the seven
            } else if (tag != TagNone) {
                const QByteArrayView text = TagText(line);
                values_[tag].assign(text.data(), size_t(text.size()));
            }
            if (offerLinesLeft_ == 0 && !wantDescription_) finishOffer();
            return;
        }
        switch (mode_) {
        case 0:
            if (contains(line, kCategories)) mode_ = 1;
            break;
        case 1: {
            const qsizetype p = find(line, kIdEquals);
            if (p >= 0) {
                // The character right after "id=" is skipped; the key runs to
                // the first double quote after it.
                const qsizetype from = p + 5;
                const qsizetype q = from < line.size() ? line.indexOf('"', from) : -1;
                if (q >= 0) addCategory(line.sliced(p + 4, q - (p + 4)), TagText(line));
            } else if (contains(line, kCategoriesEnd)) {
                mode_ = 2;
            }
            break;
        }
        default:
            if (contains(line, kOfferMarker)) {
                for (auto& v : values_) v.clear();
                offerLinesLeft_ = 7;
            }
            break;
        }
    }

    void addCategory(QByteArrayView id, QByteArrayView name) {
        const qint32 index = static_cast<qint32>(kategorii_.size());
        kategorii_.push_back(Kategoriya{id.toByteArray(), name.toByteArray(), nullptr, {}});
        byId_.try_emplace(std::string(id.data(), size_t(id.size())), index);  // the first of equal keys wins
    }

    void finishOffer() {
        offerLinesLeft_ = 0;
        wantDescription_ = false;
        const auto it = byId_.find(values_[TagCategoryId]);
        if (it == byId_.end()) return;
        if (!storer_) storer_.emplace(kategorii_);
        storer_->add(it->second, values_[TagPrice], values_[TagCurrencyId], values_[TagUrl], values_[TagName],
                     values_[TagDescription]);
        stored_ = true;
    }

    std::vector<Kategoriya>& kategorii_;
    std::unordered_map<std::string, qint32> byId_;
    int mode_ = 0;
    int offerLinesLeft_ = 0;
    bool wantDescription_ = false;
    bool stored_ = false;
    std::string values_[6];
    std::optional<GoodsStorer> storer_;  // started with the first offer
};

// ---------------------------------------------------------------------------
// Writing.

QString fileMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Файл") + QLatin1Char(' ') + QLatin1Char('"') + path + QLatin1Char('"') +
           QLatin1Char(' ') + reason;
}
const QString kNotFound = QStringLiteral("не найден.");
const QString kCannotOpen = QStringLiteral("открыть не возможно.");
const QString kCannotSave = QStringLiteral("сохранить не возможно.");
const QString kNoGoods = QStringLiteral("Информация о дисках не найдена, обратитесь к автору программу.");
const QString kReadError = QStringLiteral("прочитать не возможно.");
const QString kIncomplete = QStringLiteral("загружен не полностью: в нём нет окончания прайс-листа.");
const QString kBusy = QStringLiteral(
    "Каталог сейчас обновляет другая копия программы. Дождитесь окончания и повторите обновление.");
constexpr int kListedFiles = 10;

// "... и ещё 12 файлов."
QString moreFiles(qsizetype n) {
    const qsizetype mod100 = n % 100, mod10 = n % 10;
    const char* word = (mod100 >= 11 && mod100 <= 14) ? "файлов" : mod10 == 1 ? "файл" : (mod10 >= 2 && mod10 <= 4) ? "файла" : "файлов";
    return QStringLiteral("... и ещё %1 ").arg(n) + QString::fromUtf8(word) + QLatin1Char('.');
}

// One message for every file that could not be written: the first ten, then
// how many more.
void reportUnwritten(ViewerUi& ui, const QStringList& paths) {
    if (paths.isEmpty()) return;
    QStringList lines;
    for (qsizetype i = 0; i < paths.size() && i < kListedFiles; ++i) lines << fileMessage(paths[i], kCannotSave);
    if (paths.size() > kListedFiles) lines << moreFiles(paths.size() - kListedFiles);
    ui.Message(lines.join(QLatin1Char('\n')), ViewerUi::Icon::Critical);
}

// A key is used as a file name inside the catalogue folder: one that would
// name a file elsewhere or hold control codes cannot be written.
bool usableAsFileName(QByteArrayView id) {
    for (const char c : id)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
    return !id.isEmpty();
}

struct Section {
    qint32 kategoriya = 0;
    QString fileName;  // Id + ".dat"
    QString path;      // the section file's final name, as messages show it
    bool usable = true;   // its name can take its place in the folder
    bool written = false;  // staged
};

// Stages one section's file under a temporary name: key number, count, then
// the records ordered by name, each with one buffered write.
bool writeSection(const Kategoriya& k, Sorter& sorter, catalogue::Update& update, const QString& fileName) {
    const clsBaza& baza = *k.Baza;
    const qint32 n = baza.KolTovarov;
    const scrambler::Table decode = scrambler::buildTables(baza.KodRnd).decode;

    sorter.clear();
    QByteArray name;
    qsizetype bytes = 64;  // the two number lines, then the records
    for (qint32 j = 1; j <= n; ++j) {
        for (int f = 2; f <= 5; ++f) bytes += baza.List(j, f)->size() + 2;
        const auto plain = k.plainNames.find(j);
        if (plain != k.plainNames.end()) {
            sorter.addCp1251(plain->second, j);
            continue;
        }
        const QByteArrayView stored = *baza.List(j, 4);
        name.resize(stored.size());
        char* dst = name.data();
        for (qsizetype i = 0; i < stored.size(); ++i) dst[i] = char(decode[static_cast<unsigned char>(stored[i])]);
        sorter.addCp1251(name, j);
    }

    QByteArray out;
    out.reserve(bytes);
    textfile::appendNumberLine(out, baza.KodRnd);
    textfile::appendNumberLine(out, n);
    const std::vector<qint64> order = sorter.sortedNumbers();
    // The size is known exactly: the records go in with plain copies.
    qsizetype at = out.size();
    out.resize(bytes);
    char* dst = out.data();
    for (const qint64 j : order) {
        for (int f = 2; f <= 5; ++f) {
            const QByteArrayView field = *baza.List(static_cast<qint32>(j), f);
            if (!field.isEmpty()) std::memcpy(dst + at, field.data(), size_t(field.size()));
            at += field.size();
            dst[at++] = '\r';
            dst[at++] = '\n';
        }
    }
    out.truncate(at);
    return update.stage(fileName, out);
}

// Stages the section files, on as many threads as there are cores (each
// section is independent), and marks which ones were written.
void writeSections(const std::vector<Kategoriya>& kategorii, std::vector<Section>& sections,
                   catalogue::Update& update, const QLocale& locale) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        Sorter sorter(locale);
        for (size_t s; (s = next.fetch_add(1)) < sections.size();) {
            Section& section = sections[s];
            if (!section.usable) continue;
            section.written = writeSection(kategorii[size_t(section.kategoriya)], sorter, update, section.fileName);
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>(std::min(cores, 8u) - 1, sections.size() > 1 ? sections.size() - 1 : 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

QByteArray indexBytes(const std::vector<Kategoriya>& kategorii, const std::vector<Section>& sections,
                      const QLocale& locale) {
    Sorter sorter(locale);
    for (const Section& s : sections)
        if (s.written) sorter.addCp1251(kategorii[size_t(s.kategoriya)].Name, s.kategoriya);
    QByteArray out;
    AppendIndexHeader(out, static_cast<qint32>(sorter.size()) - 1);
    for (const qint64 c : sorter.sortedNumbers()) {
        const Kategoriya& k = kategorii[size_t(c)];
        AppendIndexEntry(out, k.Name, k.Id, k.Baza->KolTovarov);
    }
    return out;
}

// Writes the new catalogue into the folder and puts it in place all at once
// (see CatalogueCommit.h); true when it took the old one's place. A section
// whose file cannot be there (a key that is no file name, a folder or a
// write-protected file in its place) is left out and reported; any other
// failure (a full disk, an I/O error, a protected index) changes nothing. All
// files that could not be written are reported in one message.
bool writeCatalogue(const QString& folder, const std::vector<Kategoriya>& kategorii, ViewerUi& ui) {
    if (!QFileInfo(folder).isDir()) {
        ui.Message(fileMessage(folder, kCannotSave), ViewerUi::Icon::Critical);
        return false;
    }
    catalogue::Update update(folder);
    if (update.begin() == catalogue::Update::Start::Busy) {
        ui.Message(kBusy, ViewerUi::Icon::Critical);
        return false;
    }
    // Without a lock file the folder takes no files at all: the writes below
    // fail, and say which files.

    std::vector<Section> sections;
    for (size_t c = 0; c < kategorii.size(); ++c) {
        const Kategoriya& k = kategorii[c];
        if (!k.Baza || k.Baza->KolTovarov <= 0) continue;
        Section s{static_cast<qint32>(c), cp1251::decode(k.Id) + QStringLiteral(".dat"), {}, true, false};
        s.path = folder + s.fileName;
        s.usable = usableAsFileName(k.Id) && catalogue::CanReplace(folder, s.fileName);
        sections.push_back(std::move(s));
    }
    const QString indexPath = IndexPath(folder);
    if (!catalogue::CanReplace(folder, IndexFileName)) {
        QStringList unwritten;
        for (const Section& s : sections)
            if (!s.usable) unwritten << s.path;
        reportUnwritten(ui, unwritten << indexPath);
        return false;
    }

    const QLocale locale = SorterLocale();
    writeSections(kategorii, sections, update, locale);

    QStringList unwritten;
    bool failed = false;  // a file that could have been written was not
    bool anyWritten = false;
    for (const Section& s : sections) {
        if (s.written) {
            anyWritten = true;
            continue;
        }
        unwritten << s.path;
        if (s.usable) failed = true;
    }
    // With not one section file written the new catalogue would be empty:
    // the previous one is worth more.
    if (failed || !anyWritten) {
        reportUnwritten(ui, unwritten);
        return false;
    }
    if (!update.stage(IndexFileName, indexBytes(kategorii, sections, locale))) {
        reportUnwritten(ui, unwritten << indexPath);
        return false;
    }
    QString failedName;
    if (!update.commit(failedName)) {
        reportUnwritten(ui, unwritten << folder + failedName);
        return false;
    }
    reportUnwritten(ui, unwritten);
    return true;
}

}  // namespace

QByteArrayView TagText(QByteArrayView line) {
    const qsizetype a = line.indexOf('>');
    if (a < 0) return {};
    qsizetype b = line.size() - 2;
    while (b > a && !(line[b] == '<' && line[b + 1] == '/')) --b;
    if (b <= a) return {};
    return line.sliced(a + 1, b - a - 1);
}

bool AnalizBD(ViewerState& state, ViewerUi& ui, const QString& path) {
    ui.WriteBrowser(pages::MessagePage(state, pages::LiteralObrabotka));
    ui.ActivePanel(0);
    ui.DoEvents();

    auto fail = [&](const QString& message) {
        ui.Message(message, ViewerUi::Icon::Critical);
        ui.ShowRazdel();
        return false;
    };
    std::vector<Kategoriya> kategorii;
    bool stored = false;
    {
        LineReader reader;
        switch (reader.open(path)) {
        case LineReader::Opened::NotFound:
            return fail(fileMessage(path, kNotFound));
        case LineReader::Opened::Failed:
            return fail(fileMessage(path, kCannotOpen));
        case LineReader::Opened::Ok:
            break;
        }
        stored = PriceListParser(kategorii).run(reader);
        // Only a whole price list replaces the catalogue: one that could not be
        // read to its end, or that ends before its closing tag (a download cut
        // short), would replace it with a part.
        if (reader.failed()) return fail(fileMessage(path, kReadError));
        if (stored && !reader.complete()) return fail(fileMessage(path, kIncomplete));
    }
    if (!stored) return fail(kNoGoods);

    const bool replaced = writeCatalogue(state.PathKatalog, kategorii, ui);
    kategorii.clear();

    state.KolRazdelov = -1;
    state.KolDiskov = 0;
    ReadIndex(state);
    ui.ShowRazdel();
    return replaced;
}
