// The price-list import on any bytes: the whole import into a scratch
// catalogue folder, then every section the new index lists must load from its
// file with exactly the count the index gives it, and a later start-up must
// read the same index. A second import of the same list over the first
// replaces every file and must list the same sections. Read in small pieces,
// the list must give the parser the same goods as read whole.

#include "viewer/catalog/import/AnalizBD.h"
#include "tests/support/ParsedGoods.h"
#include "viewer/catalog/CatalogIndex.h"
#include "fuzz/FuzzSupport.h"
#include "viewer/catalog/OpenRazdel.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/core/ViewerState.h"

#include <QDir>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

constexpr size_t kMaxInput = 64 << 10;

void checkCatalogue(const ViewerState& state) {
    FUZZ_CHECK(state.KolRazdelov == state.Razdely.size() - 1);
    qint64 total = 0;
    for (qint32 i = 0; i <= state.KolRazdelov; ++i) {
        const Razdel& r = state.Razdely[i];
        FUZZ_CHECK(r.Kol >= 1);
        QVector<Tovar> tovary;
        DecodingTable tablica{};
        FUZZ_CHECK(LoadSection(SectionPath(state, i), tovary, tablica));
        FUZZ_CHECK(tovary.size() - 1 == r.Kol);
        total += r.Kol;
    }
    FUZZ_CHECK(total == state.KolDiskov);

    // What a later start-up reads is what the import left in memory.
    ViewerState later;
    LoadCatalogueFolder(later, state.PathKatalog);
    FUZZ_CHECK(later.KolRazdelov == state.KolRazdelov);
    for (qint32 i = 0; i <= state.KolRazdelov; ++i) {
        FUZZ_CHECK(later.Razdely[i].Name == state.Razdely[i].Name);
        FUZZ_CHECK(later.Razdely[i].Id == state.Razdely[i].Id);
        FUZZ_CHECK(later.Razdely[i].Kol == state.Razdely[i].Kol);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    static const fuzz::Scratch scratch(QStringLiteral("import"));
    const QString app = scratch.fresh();
    const QString priceList = app + QStringLiteral("yml.xml");
    FUZZ_CHECK(fuzz::Scratch::write(priceList, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    FUZZ_CHECK(QDir(app).mkdir(QStringLiteral("Каталог")));

    ViewerState state;
    state.AppPath = app;
    state.PathKatalog = app + QStringLiteral("Каталог/");
    fuzz::QuietUi ui;
    AnalizBD(state, ui, priceList);
    FUZZ_CHECK(ui.razdelShown == 1);  // every path ends on the section list
    checkCatalogue(state);
    pages::RazdelPage(state);

    FUZZ_CHECK(parseGoods(priceList, priceimport::LineReader::kDefaultChunk).records ==
               parseGoods(priceList, 1 + qsizetype(size % 61)).records);

    // A re-import costs as much as the import; a quarter of the inputs,
    // chosen by their size, take it.
    if (state.KolRazdelov >= 0 && size % 4 == 0) {
        ViewerState again;
        again.PathKatalog = state.PathKatalog;
        fuzz::QuietUi ui2;
        AnalizBD(again, ui2, priceList);
        checkCatalogue(again);
        FUZZ_CHECK(again.KolRazdelov == state.KolRazdelov);
        for (qint32 i = 0; i <= state.KolRazdelov; ++i) {
            FUZZ_CHECK(again.Razdely[i].Name == state.Razdely[i].Name);
            FUZZ_CHECK(again.Razdely[i].Id == state.Razdely[i].Id);
            FUZZ_CHECK(again.Razdely[i].Kol == state.Razdely[i].Kol);
        }
    }

    // The import writes into the catalogue folder and nowhere else.
    const QStringList left = QDir(app).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    FUZZ_CHECK(left == (QStringList{QStringLiteral("yml.xml"), QStringLiteral("Каталог")}) ||
               left == (QStringList{QStringLiteral("Каталог"), QStringLiteral("yml.xml")}));
    return 0;
}
