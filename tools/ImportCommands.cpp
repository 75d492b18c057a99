// import: runs the viewer's price-list import into a catalogue folder.
// dump: prints a catalogue folder decoded, as JSON Lines.

#include "tools/ToolCommands.h"

#include "viewer/catalog/import/AnalizBD.h"
#include "tools/ConsoleUi.h"
#include "viewer/catalog/CatalogIndex.h"
#include "tools/JsonLines.h"
#include "viewer/catalog/OpenRazdel.h"
#include "viewer/catalog/Scrambler.h"
#include "viewer/core/ViewerState.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QDir>
#include <cstdio>


namespace tool {

int runImport(const QStringList& arguments) {
    QStringList args = arguments;
    // --key-seed N: the build's demo catalogue comes out the same every time.
    if (args.size() == 4 && args[0] == QLatin1String("--key-seed")) {
        bool ok = false;
        const qint64 seed = args[1].toLongLong(&ok);
        if (!ok) args.clear();
        else scrambler::useFixedKeySeed(seed);
        args = args.mid(2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: katalog_tool import [--key-seed N] PRICE_LIST CATALOGUE_FOLDER\n");
        return 2;
    }
    if (emptyPath("import", args)) return 2;
    ViewerState state;
    // The same reading as a later start-up would do, so "sections" below
    // describes what the viewer will show.
    LoadCatalogueFolder(state, args[1]);
    ConsoleUi ui;
    QElapsedTimer timer;
    timer.start();
    const bool replaced = AnalizBD(state, ui, args[0]);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Counts only of a new catalogue: after a failure they would be the old one's.
    if (replaced) std::printf("sections %d, goods %d, %.3f s\n", state.KolRazdelov + 1, state.KolDiskov, seconds);
    return ui.failed ? 1 : 0;
}

int runDump(const QStringList& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: katalog_tool dump CATALOGUE_FOLDER\n");
        return 2;
    }
    if (emptyPath("dump", args)) return 2;
    ViewerState state;
    if (!loadCatalogue("dump", state, args[0])) return 1;
    QByteArray out;
    bool written = true;
    bool unreadable = false;
    for (qint32 i = 0; i <= state.KolRazdelov; ++i) {
        const Razdel& r = state.Razdely[i];
        out.append("{\"section\": ").append(QByteArray::number(i)).append(", \"Name\": ");
        appendJsonString(out, r.Name);
        out.append(", \"Id\": ");
        appendJsonString(out, r.Id);
        out.append(", \"Kol\": ").append(QByteArray::number(r.Kol)).append("}\n");
        QVector<Tovar> tovary;
        DecodingTable tablica{};
        if (LoadSection(SectionPath(state, i), tovary, tablica)) {
            for (qsizetype g = 1; g < tovary.size(); ++g) appendGoodsLine(out, g, tovary[g]);
        } else {
            // Listed but unreadable: what is printed is not the catalogue.
            std::fprintf(stderr, "katalog_tool dump: cannot read %s\n",
                         qPrintable(QDir::toNativeSeparators(SectionPath(state, i))));
            unreadable = true;
        }
        written = writeOutput(out) && written;
        out.clear();
        if (!written) break;  // a full disk takes nothing more
    }
    const int status = finishOutput("dump", written);
    return unreadable ? 1 : status;
}

}  // namespace tool
