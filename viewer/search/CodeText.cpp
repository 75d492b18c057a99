#include "viewer/search/CodeText.h"

#include "common/Parallel.h"
#include "viewer/catalog/CatalogIndex.h"
#include "textfile/Cp1251.h"
#include "viewer/search/FoldedSearch.h"
#include "viewer/catalog/OpenRazdel.h"
#include "viewer/pages/PageSkeleton.h"
#include "viewer/catalog/SectionFile.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The found goods of one section, kept as stored (one byte a character) and
// decoded when the found list shows them.
class FoundGoods final : public TovarSource {
public:
    explicit FoundGoods(const scrambler::Table& decode) : decoder_(decode) {}

    void add(const sectionfile::StoredRecord& lines) {
        for (const QByteArrayView line : lines) {
            starts_.push_back(bytes_.size());
            bytes_.append(line);
        }
    }
    void reserve(qsizetype records, qsizetype bytes) {
        starts_.reserve(size_t(4 * records + 1));
        bytes_.reserve(bytes);
    }
    void finish() { starts_.push_back(bytes_.size()); }

    qsizetype size() const override { return qsizetype(starts_.size() / 4); }

    Tovar decode(qsizetype i) const override {
        Tovar t;
        if (i < 0 || i >= size()) return t;
        auto line = [&](int k) {
            const size_t at = size_t(4 * i + k);
            return QByteArrayView(bytes_).sliced(starts_[at], starts_[at + 1] - starts_[at]);
        };
        t.Cena = cp1251::decode(line(sectionfile::Cena));
        t.URL = decoder_.line(line(sectionfile::Url));
        t.NameTovar = decoder_.line(line(sectionfile::Name));
        t.Info = decoder_.line(line(sectionfile::Info));
        return t;
    }

private:
    QByteArray bytes_;
    std::vector<qsizetype> starts_;  // where each line starts; then where the last ends
    sectionfile::Decoder decoder_;
};

// Scans one section file and returns its matching records, or null when it
// has none. Touches nothing but its arguments, so that sections can be
// scanned side by side.
std::shared_ptr<const FoundGoods> scanSection(const QString& path, const search::Needle& needle, qint32 gdeIskat,
                                              QByteArray& bytes, std::vector<sectionfile::StoredRecord>& matches) {
    if (!needle.possible) return nullptr;
    // Read into memory the worker reuses, not mapped: letting go of a mapping
    // costs every core a flush of its address cache, once per file.
    if (!sectionfile::readFile(path, bytes)) return nullptr;

    sectionfile::Reader reader(bytes);
    const scrambler::Table decode = scrambler::buildTables(reader.kodRnd()).decode;
    const search::FoldedMatcher matcher(needle, decode);

    // A file that ends before its count yields the records it holds; lines
    // missing from its last record read as empty.
    matches.clear();
    qsizetype foundBytes = 0;
    sectionfile::StoredRecord lines;
    for (qint64 r = 0; r < reader.count() && reader.next(lines) > 0; ++r) {
        const QByteArrayView name = lines[sectionfile::Name];
        const QByteArrayView info = lines[sectionfile::Info];
        bool match;
        switch (gdeIskat) {
        case 1: match = matcher.contains(name.data(), name.size()); break;
        case 2: match = matcher.contains(info.data(), info.size()); break;
        default:
            match = matcher.contains(name.data(), name.size()) || matcher.contains(info.data(), info.size());
            break;
        }
        if (!match) continue;
        matches.push_back(lines);
        for (const QByteArrayView line : lines) foundBytes += line.size();
    }
    if (matches.empty()) return nullptr;

    auto found = std::make_shared<FoundGoods>(decode);
    found->reserve(qsizetype(matches.size()), foundBytes);
    for (const sectionfile::StoredRecord& m : matches) found->add(m);
    found->finish();
    return found;
}

// Scans the sections on every core; their found goods are appended to
// Najdeno in section order, as one scan after the other would.
void scanSections(ViewerState& state, const std::vector<qsizetype>& sections, const search::Needle& needle) {
    std::vector<QString> paths;
    for (const qsizetype i : sections) paths.push_back(SectionPath(state, static_cast<qint32>(i)));
    std::vector<std::shared_ptr<const FoundGoods>> results(paths.size());
    std::atomic<size_t> next{0};
    const qint32 gdeIskat = state.GdeIskat;
    auto work = [&] {
        QByteArray bytes;
        std::vector<sectionfile::StoredRecord> matches;
        for (size_t k; (k = next.fetch_add(1)) < paths.size();)
            results[k] = scanSection(paths[k], needle, gdeIskat, bytes, matches);
    };
    RunOnCores(paths.size(), work);

    for (auto& found : results) {
        if (!found) continue;
        // Entries above the upper index are left-overs of an earlier search.
        if (state.Najdeno.size() > state.KolNajdeno + 1) state.Najdeno.resize(state.KolNajdeno + 1);
        state.KolNajdeno += qint32(found->size());
        state.Najdeno.appendSource(std::move(found));
    }
}

}  // namespace

QString Dekod(QByteArrayView stored, const scrambler::Table& TablicaDekoda) {
    return DekodStroki(TablicaDekoda, stored);
}

void AddNajdeno(ViewerState& state, std::array<QString, 4> StrokiZapisi) {
    ++state.KolNajdeno;
    // Entries above the old upper index are left-overs of an earlier search.
    if (state.Najdeno.size() > state.KolNajdeno) state.Najdeno.resize(state.KolNajdeno);
    Tovar t;
    t.Cena = std::move(StrokiZapisi[0]);
    t.URL = std::move(StrokiZapisi[1]);
    t.NameTovar = std::move(StrokiZapisi[2]);
    t.Info = std::move(StrokiZapisi[3]);
    state.Najdeno.append(std::move(t));
}

void FoundDisk(ViewerState& state, int i) {
    if (i < 0 || i >= state.Razdely.size()) return;
    scanSections(state, {i}, search::MakeNeedle(state.TekstPoiskaLC));
}

namespace {
std::vector<qsizetype> ChosenSections(const ViewerState& state) {
    std::vector<qsizetype> chosen;
    const qsizetype last = std::min<qsizetype>(state.KolRazdelov, state.Razdely.size() - 1);
    for (qsizetype i = 0; i <= last; ++i)
        if (state.Razdely[i].Iskat != 0) chosen.push_back(i);
    return chosen;
}
}  // namespace

qint64 SearchBytes(const ViewerState& state) {
    qint64 bytes = 0;
    for (const qsizetype i : ChosenSections(state))
        bytes += QFileInfo(SectionPath(state, static_cast<qint32>(i))).size();
    return bytes;
}

void CodeText(ViewerState& state, ViewerUi& ui) {
    ui.WriteProgress(pages::MessagePage(state, pages::LiteralPoisk));
    ui.ActivePanel(0);
    ui.DoEvents();

    state.KolNajdeno = -1;
    state.Najdeno.clear();
    state.TekstPoiskaLC = state.TekstPoiska.toLower();
    const search::Needle needle = search::MakeNeedle(state.TekstPoiskaLC);
    scanSections(state, ChosenSections(state), needle);
    ui.DoEvents();

    if (state.KolNajdeno == -1) {
        ui.Message(QStringLiteral("Совпадений не найдено."), ViewerUi::Icon::Information);
        ui.ShowRazdel();
    } else {
        state.TekStranicaF = 1;
        ui.ShowFound();
    }
    ui.EnableFoundShow(state.KolNajdeno >= 0);
}
