#include "CodeText.h"

#include "CatalogIndex.h"
#include "Cp1251.h"
#include "FoldedSearch.h"
#include "OpenRazdel.h"
#include "PageSkeleton.h"
#include "SectionFile.h"

#include <QFile>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using Found = std::vector<std::array<QString, 4>>;

// Scans one section file and returns its matching records, price as stored,
// address, name and description decoded. Touches nothing but its arguments,
// so that sections can be scanned side by side.
Found scanSection(const QString& path, const search::Needle& needle, qint32 gdeIskat,
                  std::vector<sectionfile::StoredRecord>& matches) {
    Found out;
    if (!needle.possible) return out;
    sectionfile::FileBytes file;
    if (!file.open(path)) return out;

    sectionfile::Reader reader(file.bytes());
    const scrambler::Table decode = scrambler::buildTables(reader.kodRnd()).decode;
    const search::FoldedMatcher matcher(needle, decode);

    // A file that ends before its count yields the records it holds; lines
    // missing from its last record read as empty.
    matches.clear();
    qsizetype chars = 0;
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
        for (const QByteArrayView line : lines) chars += line.size();
    }
    if (matches.empty()) return out;

    // The section's found goods are decoded into one block of text.
    const sectionfile::Decoder decoder(decode);
    sectionfile::TextBlock text(chars, 4 * qsizetype(matches.size()));
    out.reserve(matches.size());
    for (const sectionfile::StoredRecord& m : matches)
        out.push_back({text.plain(m[sectionfile::Cena]), text.decoded(decoder, m[sectionfile::Url]),
                       text.decoded(decoder, m[sectionfile::Name]), text.decoded(decoder, m[sectionfile::Info])});
    return out;
}

// Scans the sections on every core; their found goods are appended to
// Najdeno in section order, as one scan after the other would.
void scanSections(ViewerState& state, const std::vector<qsizetype>& sections, const search::Needle& needle) {
    std::vector<QString> paths;
    for (const qsizetype i : sections) paths.push_back(SectionPath(state, static_cast<qint32>(i)));
    std::vector<Found> results(paths.size());
    std::atomic<size_t> next{0};
    const qint32 gdeIskat = state.GdeIskat;
    auto work = [&] {
        std::vector<sectionfile::StoredRecord> matches;
        for (size_t k; (k = next.fetch_add(1)) < paths.size();) results[k] = scanSection(paths[k], needle, gdeIskat, matches);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>(std::min(cores, 8u) - 1, paths.size() > 1 ? paths.size() - 1 : 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();

    size_t total = 0;
    for (const Found& f : results) total += f.size();
    state.Najdeno.reserve(state.KolNajdeno + 1 + qsizetype(total));
    for (Found& f : results) {
        for (auto& record : f) AddNajdeno(state, std::move(record));
        Found().swap(f);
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

void CodeText(ViewerState& state, ViewerUi& ui) {
    ui.WriteBrowser(pages::MessagePage(state, pages::LiteralPoisk));
    ui.ActivePanel(0);
    ui.DoEvents();

    state.KolNajdeno = -1;
    state.Najdeno.clear();
    state.TekstPoiskaLC = state.TekstPoiska.toLower();
    const search::Needle needle = search::MakeNeedle(state.TekstPoiskaLC);
    std::vector<qsizetype> chosen;
    const qsizetype last = std::min<qsizetype>(state.KolRazdelov, state.Razdely.size() - 1);
    for (qsizetype i = 0; i <= last; ++i)
        if (state.Razdely[i].Iskat != 0) chosen.push_back(i);
    scanSections(state, chosen, needle);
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
