#include "CodeText.h"

#include "CatalogIndex.h"
#include "Cp1251.h"
#include "FoldedSearch.h"
#include "OpenRazdel.h"
#include "PageSkeleton.h"
#include "SectionFile.h"

#include <QFile>
#include <cstring>
#include <limits>

namespace {

void scanSection(ViewerState& state, int i, const search::Needle& needle, std::vector<sectionfile::StoredRecord>& found) {
    if (!needle.possible) return;
    sectionfile::FileBytes file;
    if (!file.open(SectionPath(state, i))) return;

    sectionfile::Reader reader(file.bytes());
    const scrambler::Table decode = scrambler::buildTables(reader.kodRnd()).decode;
    const search::FoldedMatcher matcher(needle, decode);

    // A file that ends before its count yields the records it holds; lines
    // missing from its last record read as empty.
    found.clear();
    qsizetype chars = 0;
    sectionfile::StoredRecord lines;
    for (qint64 r = 0; r < reader.count() && reader.next(lines) > 0; ++r) {
        const QByteArrayView name = lines[sectionfile::Name];
        const QByteArrayView info = lines[sectionfile::Info];
        bool match;
        switch (state.GdeIskat) {
        case 1: match = matcher.contains(name.data(), name.size()); break;
        case 2: match = matcher.contains(info.data(), info.size()); break;
        default:
            match = matcher.contains(name.data(), name.size()) || matcher.contains(info.data(), info.size());
            break;
        }
        if (!match) continue;
        found.push_back(lines);
        for (const QByteArrayView line : lines) chars += line.size();
    }
    if (found.empty()) return;

    // The section's found goods are decoded into one block of text.
    const sectionfile::Decoder decoder(decode);
    sectionfile::TextBlock text(chars, 4 * qsizetype(found.size()));
    for (const sectionfile::StoredRecord& f : found)
        AddNajdeno(state, {text.plain(f[sectionfile::Cena]), text.decoded(decoder, f[sectionfile::Url]),
                           text.decoded(decoder, f[sectionfile::Name]), text.decoded(decoder, f[sectionfile::Info])});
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
    std::vector<sectionfile::StoredRecord> found;
    scanSection(state, i, search::MakeNeedle(state.TekstPoiskaLC), found);
}

void CodeText(ViewerState& state, ViewerUi& ui) {
    ui.WriteBrowser(pages::MessagePage(state, pages::LiteralPoisk));
    ui.ActivePanel(0);
    ui.DoEvents();

    state.KolNajdeno = -1;
    state.Najdeno.clear();
    state.TekstPoiskaLC = state.TekstPoiska.toLower();
    const search::Needle needle = search::MakeNeedle(state.TekstPoiskaLC);
    std::vector<sectionfile::StoredRecord> found;
    const qsizetype last = std::min<qsizetype>(state.KolRazdelov, state.Razdely.size() - 1);
    for (qsizetype i = 0; i <= last; ++i)
        if (state.Razdely[i].Iskat != 0) scanSection(state, static_cast<int>(i), needle, found);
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
