// search [--count] CATALOGUE_FOLDER TEXT [SCOPE]: the viewer's search over
// every section of a catalogue folder, the found goods printed as JSON Lines in
// found order; with --count only how many were found (the search itself, as
// the viewer runs it, without the listing).

#include "viewer/catalog/CatalogIndex.h"
#include "viewer/search/CodeText.h"
#include "tools/ConsoleUi.h"
#include "tools/JsonLines.h"
#include "tools/ToolCommands.h"
#include "viewer/core/ViewerState.h"

#include <QDir>
#include <cstdio>

namespace tool {


int runSearch(const QStringList& argsIn) {
    QStringList args = argsIn;
    const bool countOnly = !args.isEmpty() && args.first() == QLatin1String("--count");
    if (countOnly) args.removeFirst();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: katalog_tool search [--count] CATALOGUE_FOLDER TEXT [SCOPE]\n"
                             "  SCOPE 0 name and description (default), 1 name only, 2 description only\n");
        return 2;
    }
    if (emptyPath("search", {args[0]})) return 2;
    qint32 scope = 0;
    if (args.size() == 3) {
        bool ok = false;
        scope = args[2].toInt(&ok);
        if (!ok || scope < 0 || scope > 2) {
            std::fprintf(stderr, "katalog_tool search: SCOPE must be 0, 1 or 2\n");
            return 2;
        }
    }

    ViewerState state;
    if (!loadCatalogue("search", state, args[0])) return 1;
    for (Razdel& r : state.Razdely) r.Iskat = -1;
    state.TekstPoiska = args[1];
    state.GdeIskat = scope;
    ConsoleUi ui(/*quiet=*/true);
    CodeText(state, ui);
    if (countOnly) return finishOutput("search", writeOutput(QByteArray::number(state.KolNajdeno + 1) + '\n'));

    QByteArray out;
    out.reserve(2 << 20);
    bool written = true;
    for (qint32 i = 0; i <= state.KolNajdeno && written; ++i) {
        appendGoodsLine(out, i + 1, state.Najdeno.value(i));
        if (out.size() > (1 << 20)) {
            written = writeOutput(out);
            out.truncate(0);
        }
    }
    written = written && writeOutput(out);
    return finishOutput("search", written);
}

}  // namespace tool
