// A section file on any bytes, opened as the viewer opens a section, then
// shown as goods pages. The index's goods count may disagree with the file
// (a damaged or hostile catalogue), and the page number may be any the link
// commands can carry: the page must still be built from what was loaded.
//
// Input: a section file followed by nine bytes that choose the index count
// and a page number.

#include "viewer/catalog/CatalogIndex.h"
#include "textfile/Cp1251.h"
#include "fuzz/FuzzSupport.h"
#include "viewer/catalog/OpenRazdel.h"
#include "viewer/pages/PageBuilders.h"
#include "textfile/TextFile.h"
#include "viewer/core/ViewerState.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr size_t kMaxInput = 64 << 10;

// The complete four-line records of a section file, read without the loader.
struct PlainRecords {
    qint64 count = 0;
    QVector<std::array<QByteArray, 4>> records;
};

PlainRecords plainRecords(const QByteArray& file) {
    PlainRecords p;
    textfile::TextReader reader(file);
    reader.numberField();
    p.count = reader.numberField().value_or(0);
    for (qint64 r = 0; r < p.count; ++r) {
        std::array<QByteArray, 4> lines;
        bool complete = true;
        for (QByteArray& line : lines) {
            auto read = reader.lineBytes();
            if (!read) {
                complete = false;
                break;
            }
            line = *read;
        }
        if (!complete) break;
        p.records.append(lines);
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    FuzzedDataProvider input(data, size);
    const int countKind = input.ConsumeIntegralInRange(0, 3);
    const qint32 anyCount = input.ConsumeIntegral<qint32>();
    const qint32 anyPage = input.ConsumeIntegral<qint32>();
    const std::vector<char> rest = input.ConsumeRemainingBytes<char>();
    const QByteArray file(rest.data(), qsizetype(rest.size()));

    static const fuzz::Scratch scratch(QStringLiteral("section"));
    const QString folder = scratch.fresh();
    FUZZ_CHECK(fuzz::Scratch::write(folder + QStringLiteral("7.dat"), file));

    const PlainRecords plain = plainRecords(file);
    ViewerState state;
    state.PathKatalog = folder;
    Razdel razdel;
    razdel.Id = QStringLiteral("7");
    razdel.Name = QStringLiteral("Раздел");
    switch (countKind) {
    case 0: razdel.Kol = qint32(plain.records.size()); break;           // a sound catalogue
    case 1: razdel.Kol = qint32(plain.records.size()) + 1; break;       // one more than the file holds
    case 2: razdel.Kol = std::numeric_limits<qint32>::max(); break;     // a hostile index
    default: razdel.Kol = anyCount; break;
    }
    state.Razdely = {razdel};
    state.KolRazdelov = 0;
    state.KolDiskov = razdel.Kol;
    state.TekRazdel = 0;
    state.Tovary = QVector<Tovar>(3);  // an earlier section's goods must not survive
    fuzz::QuietUi ui;
    OpenRazdel(state, ui);
    FUZZ_CHECK(ui.tovaryShown == 1);
    FUZZ_CHECK(state.TekStranica == 1);

    // Exactly the complete records, index 0 unused, each line the length it
    // has in the file (decoding maps byte to character one to one).
    FUZZ_CHECK(state.Tovary.size() == plain.records.size() + 1);
    for (qsizetype r = 1; r < state.Tovary.size(); ++r) {
        const Tovar& t = state.Tovary[r];
        const auto& lines = plain.records[r - 1];
        FUZZ_CHECK(t.Cena == cp1251::decode(lines[0]));
        FUZZ_CHECK(t.URL.size() == lines[1].size());
        FUZZ_CHECK(t.NameTovar.size() == lines[2].size());
        FUZZ_CHECK(t.Info.size() == lines[3].size());
        for (const QString* field : {&t.URL, &t.NameTovar, &t.Info})
            for (const QChar c : *field) FUZZ_CHECK(c.unicode() == 0 || cp1251::byteOf(c.unicode()) >= 32);
    }

    const qint32 lastPage = pages::PageCount(razdel.Kol);
    for (const qint32 page : {1, lastPage, anyPage}) {
        state.TekStranica = page;
        const QString html = pages::TovaryPage(state);
        FUZZ_CHECK(html.endsWith(QStringLiteral("</body></html>")));
    }
    return 0;
}
