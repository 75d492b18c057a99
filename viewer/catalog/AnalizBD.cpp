#include "AnalizBD.h"

#include "CatalogIndex.h"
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
#include <cstring>
#include <filesystem>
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

constexpr Literal literal(const char* s) { return Literal{s, length(s), firstNonLetter(s)}; }

constexpr Literal kCategories = literal("<categories>");
constexpr Literal kCategoriesEnd = literal("</categories>");
constexpr Literal kIdEquals = literal("id=");
constexpr Literal kOfferMarker = literal("<offer id=\"");

// The tag table, in the order in which a line's tags are tried.
enum Tag { TagCategoryId, TagCurrencyId, TagPrice, TagUrl, TagName, TagDescription, TagNone };
constexpr Literal kTags[] = {literal("<categoryid>"), literal("<currencyid>"), literal("<price>"),
                             literal("<url>"),        literal("<name>"),       literal("<description>")};

inline bool matchesAt(const char* p, const Literal& lit) {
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
// a lone CR; a lone LF stays in the line. A price list declared as UTF-8 is
// converted to windows-1251 as it is read; characters that code page lacks
// become numeric character references.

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

class LineReader {
public:
    enum class Opened { Ok, NotFound, Failed };

    Opened open(const QString& path) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::ReadOnly)) {
            const QFileInfo info(path);
            return info.dir().exists() && !info.exists() ? Opened::NotFound : Opened::Failed;
        }
        buf_.resize(kChunk);
        const qint64 got = file_.read(buf_.data(), kChunk);
        if (got <= 0) {
            eof_ = true;
            return Opened::Ok;
        }
        end_ = got;
        if (declaresUtf8(QByteArrayView(buf_.constData(), end_))) {
            utf8_.emplace(QStringConverter::Utf8);
            const QByteArray raw(buf_.constData(), end_);
            end_ = 0;
            appendConverted(raw);
        }
        return Opened::Ok;
    }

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
            const qint64 got = file_.read(buf_.data() + end_, kChunk);
            if (got <= 0)
                eof_ = true;
            else
                end_ += got;
            return;
        }
        raw_.resize(kChunk);
        const qint64 got = file_.read(raw_.data(), kChunk);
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

bool hasControlByte(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 32) return true;
    return false;
}

inline QByteArrayView view(const std::string& s) { return QByteArrayView(s.data(), qsizetype(s.size())); }

class PriceListParser {
public:
    explicit PriceListParser(std::vector<Kategoriya>& kategorii) : kategorii_(kategorii) {}

    // Reads every line; true when at least one offer was stored.
    bool run(LineReader& reader) {
        QByteArrayView line;
        while (reader.next(line)) take(line);
        if (offerLinesLeft_ > 0 || wantDescription_) finishOffer();  // the file ended inside an offer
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
        Kategoriya& k = kategorii_[size_t(it->second)];
        if (!k.Baza) k.Baza = std::make_unique<clsBaza>();
        price_.assign(values_[TagPrice]);
        price_.push_back(' ');
        price_.append(values_[TagCurrencyId]);
        k.Baza->Add(2, view(price_));
        k.Baza->Add(3, view(values_[TagUrl]));
        k.Baza->Add(4, view(values_[TagName]));
        k.Baza->Add(5, view(values_[TagDescription]));
        if (hasControlByte(values_[TagName]))
            k.plainNames.emplace(k.Baza->KolTovarov, QByteArray(values_[TagName].data(), qsizetype(values_[TagName].size())));
        stored_ = true;
    }

    std::vector<Kategoriya>& kategorii_;
    std::unordered_map<std::string, qint32> byId_;
    int mode_ = 0;
    int offerLinesLeft_ = 0;
    bool wantDescription_ = false;
    bool stored_ = false;
    std::string values_[6];
    std::string price_;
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
const QString kTempSuffix = QStringLiteral(".tmp");

// A key is used as a file name inside the catalogue folder: one that would
// name a file elsewhere or hold control codes cannot be written.
bool usableAsFileName(QByteArrayView id) {
    for (const char c : id)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) return false;
    return !id.isEmpty();
}

bool replaceFile(const QString& from, const QString& to) {
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            ec);
    return !ec;
}

struct Section {
    qint32 kategoriya = 0;
    QString path;  // the section file's final name
    bool written = false;
};

// Writes one section's file under its temporary name: key number, count, then
// the records ordered by name, each with one buffered write.
bool writeSection(const Kategoriya& k, Sorter& sorter, const QString& tempPath) {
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
    return textfile::writeFile(tempPath, out);
}

// Writes the section files, on as many threads as there are cores (each
// section is independent), and reports which ones were written.
void writeSections(const std::vector<Kategoriya>& kategorii, std::vector<Section>& sections,
                   const QLocale& locale) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        Sorter sorter(locale);
        for (size_t s; (s = next.fetch_add(1)) < sections.size();) {
            Section& section = sections[s];
            const Kategoriya& k = kategorii[size_t(section.kategoriya)];
            if (!usableAsFileName(k.Id)) continue;
            section.written = writeSection(k, sorter, section.path + kTempSuffix);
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

void removeTemporaries(const std::vector<Section>& sections) {
    for (const Section& s : sections)
        if (s.written) QFile::remove(s.path + kTempSuffix);
}

// Writes the new catalogue into the folder: all section files and the index
// under temporary names first, then puts them in place. Nothing of the
// previous catalogue changes unless the new index could be written.
void writeCatalogue(const QString& folder, const std::vector<Kategoriya>& kategorii, ViewerUi& ui) {
    if (!QFileInfo(folder).isDir()) {
        ui.Message(fileMessage(folder, kCannotSave), ViewerUi::Icon::Critical);
        return;
    }
    std::vector<Section> sections;
    for (size_t c = 0; c < kategorii.size(); ++c) {
        const Kategoriya& k = kategorii[c];
        if (k.Baza && k.Baza->KolTovarov > 0)
            sections.push_back(Section{static_cast<qint32>(c), folder + cp1251::decode(k.Id) + QStringLiteral(".dat")});
    }
    const QLocale locale = SorterLocale();
    writeSections(kategorii, sections, locale);

    bool anyWritten = false;
    for (const Section& s : sections) {
        if (s.written) {
            anyWritten = true;
        } else {
            if (usableAsFileName(kategorii[size_t(s.kategoriya)].Id)) QFile::remove(s.path + kTempSuffix);
            ui.Message(fileMessage(s.path, kCannotSave), ViewerUi::Icon::Critical);
        }
    }
    // With not one section file written the new catalogue would be empty:
    // the previous one is worth more.
    if (!anyWritten) return;

    const QString indexPath = IndexPath(folder);
    const QString indexTemp = indexPath + kTempSuffix;
    if (!textfile::writeFile(indexTemp, indexBytes(kategorii, sections, locale))) {
        QFile::remove(indexTemp);
        removeTemporaries(sections);
        ui.Message(fileMessage(indexPath, kCannotSave), ViewerUi::Icon::Critical);
        return;
    }

    bool lostSection = false;
    for (Section& s : sections) {
        if (!s.written || replaceFile(s.path + kTempSuffix, s.path)) continue;
        QFile::remove(s.path + kTempSuffix);
        s.written = false;
        lostSection = true;
        ui.Message(fileMessage(s.path, kCannotSave), ViewerUi::Icon::Critical);
    }
    // A section that could not be put in place must not be listed.
    if (lostSection && !textfile::writeFile(indexTemp, indexBytes(kategorii, sections, locale))) {
        QFile::remove(indexTemp);
        ui.Message(fileMessage(indexPath, kCannotSave), ViewerUi::Icon::Critical);
        return;
    }
    if (!replaceFile(indexTemp, indexPath)) {
        QFile::remove(indexTemp);
        ui.Message(fileMessage(indexPath, kCannotSave), ViewerUi::Icon::Critical);
    }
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

void AnalizBD(ViewerState& state, ViewerUi& ui, const QString& path) {
    ui.WriteBrowser(pages::MessagePage(state, pages::LiteralObrabotka));
    ui.ActivePanel(0);
    ui.DoEvents();

    std::vector<Kategoriya> kategorii;
    bool stored = false;
    {
        LineReader reader;
        switch (reader.open(path)) {
        case LineReader::Opened::NotFound:
            ui.Message(fileMessage(path, kNotFound), ViewerUi::Icon::Critical);
            ui.ShowRazdel();
            return;
        case LineReader::Opened::Failed:
            ui.Message(fileMessage(path, kCannotOpen), ViewerUi::Icon::Critical);
            ui.ShowRazdel();
            return;
        case LineReader::Opened::Ok:
            break;
        }
        stored = PriceListParser(kategorii).run(reader);
    }
    if (!stored) {
        ui.Message(kNoGoods, ViewerUi::Icon::Critical);
        ui.ShowRazdel();
        return;
    }

    writeCatalogue(state.PathKatalog, kategorii, ui);
    kategorii.clear();

    state.KolRazdelov = -1;
    state.KolDiskov = 0;
    ReadIndex(state);
    ui.ShowRazdel();
}
