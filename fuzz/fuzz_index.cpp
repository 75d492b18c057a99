// The catalogue index reader on any bytes. Whatever it reads must be
// consistent (upper index, goods total) and must survive being written back
// and read again unchanged; the section list page is built from it.

#include "viewer/catalog/CatalogIndex.h"
#include "fuzz/FuzzSupport.h"
#include "viewer/pages/PageBuilders.h"
#include "viewer/core/ViewerState.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr size_t kMaxInput = 16 << 10;
constexpr qsizetype kMaxRoundTrip = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    static const fuzz::Scratch scratch(QStringLiteral("index"));
    const QString folder = scratch.fresh();
    FUZZ_CHECK(fuzz::Scratch::write(IndexPath(folder), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));

    ViewerState state;
    FUZZ_CHECK(LoadCatalogueFolder(state, folder));
    FUZZ_CHECK(state.KolRazdelov == state.Razdely.size() - 1);
    qint64 total = 0;
    for (const Razdel& r : state.Razdely) {
        FUZZ_CHECK(r.Iskat == 0);
        total += r.Kol;
    }
    FUZZ_CHECK(state.KolDiskov == std::clamp<qint64>(total, std::numeric_limits<qint32>::min(),
                                                      std::numeric_limits<qint32>::max()));

    // A count in the first line makes that many sections even when the file
    // holds far fewer (up to 65,536 more than its size): checked above, but
    // written back and shown only while small enough for thousands of runs a
    // second.
    if (state.Razdely.size() > kMaxRoundTrip) return 0;

    FUZZ_CHECK(fuzz::Scratch::write(IndexPath(folder), IndexBytes(state.Razdely)));
    ViewerState again;
    FUZZ_CHECK(LoadCatalogueFolder(again, folder));
    FUZZ_CHECK(again.KolRazdelov == state.KolRazdelov);
    FUZZ_CHECK(again.KolDiskov == state.KolDiskov);
    for (qint32 i = 0; i <= state.KolRazdelov; ++i) {
        FUZZ_CHECK(again.Razdely[i].Name == state.Razdely[i].Name);
        FUZZ_CHECK(again.Razdely[i].Id == state.Razdely[i].Id);
        FUZZ_CHECK(again.Razdely[i].Kol == state.Razdely[i].Kol);
    }

    pages::RazdelPage(state);
    return 0;
}
