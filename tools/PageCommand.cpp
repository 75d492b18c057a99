// page: prints a catalogue page exactly as the viewer writes it, as
// windows-1251 bytes.
//
//   page CATALOGUE_FOLDER [--style STYLE_FILE] [--search TEXT] razdel | tovary SECTION PAGE | found PAGE

#include "viewer/catalog/CatalogIndex.h"
#include "viewer/search/CodeText.h"
#include "tools/ConsoleUi.h"
#include "textfile/Cp1251.h"
#include "viewer/catalog/OpenRazdel.h"
#include "viewer/pages/PageBuilders.h"
#include "stylefile/StyleFile.h"
#include "tools/ToolCommands.h"
#include "viewer/core/ViewerState.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace tool {

namespace {

// Prints the syntax and returns 2, the exit code the commands use for bad usage.
int usage() {
    std::fprintf(stderr,
                 "usage: katalog_tool page CATALOGUE_FOLDER [--style STYLE_FILE] [--search TEXT] "
                 "razdel | tovary SECTION PAGE | found PAGE\n"
                 "  SECTION is 0-based as in the index; PAGE counts from 1\n");
    return 2;
}

int pageBelowOne() {
    std::fprintf(stderr, "katalog_tool page: PAGE counts from 1\n");
    return 2;
}

// On failure, value still receives what QString::toInt returned, so callers must check the result
// before using value.
bool toInt(const QString& text, qint32& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

}  // namespace

int runPage(const QStringList& argsIn) {
    QStringList args = argsIn;
    if (args.isEmpty()) return usage();
    const QString folder = args.takeFirst();
    std::optional<QString> styleFile;
    std::optional<QString> searchText;
    // An option is taken only when a value can follow it. With "page F --style" and nothing after
    // it, the loop stops and "--style" becomes the kind, which matches no kind and ends in usage.
    // An unknown option also ends in usage.
    while (args.size() >= 2 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--style"))
            styleFile = args.takeFirst();
        else if (option == QLatin1String("--search"))
            searchText = args.takeFirst();
        else
            return usage();
    }
    if (args.isEmpty()) return usage();
    const QString kind = args.takeFirst();
    // Empty paths are checked only after the syntax is parsed, so malformed arguments are reported
    // as usage first.
    if (emptyPath("page", {folder})) return 2;
    if (styleFile && emptyPath("page", {*styleFile})) return 2;

    ViewerState state;
    if (!loadCatalogue("page", state, folder)) return 1;
    ConsoleUi ui;

    // Existence is checked first so that a missing file gets its own message instead of "not a
    // style file".
    if (styleFile) {
        if (!QFileInfo::exists(*styleFile)) {
            std::fprintf(stderr, "katalog_tool page: the style file %s is missing\n",
                         qPrintable(QDir::toNativeSeparators(*styleFile)));
            return 1;
        }
        stylefile::ViewerStyleTexts texts;
        if (stylefile::ReadViewerStyle(*styleFile, texts) != stylefile::ReadResult::Ok) {
            std::fprintf(stderr, "katalog_tool page: %s is not a style file\n",
                         qPrintable(QDir::toNativeSeparators(*styleFile)));
            return 1;
        }
        state.StyleText = texts.StyleText;
        state.StyleLink = texts.StyleLink;
        state.StyleHover = texts.StyleHover;
    }
    // The search runs before any page is built, with a quiet ConsoleUi. The "found" branch below
    // refuses to build when KolNajdeno is still negative and asks for --search.
    if (searchText) {
        // As the viewer searches by default: every section, name and description.
        for (Razdel& r : state.Razdely) r.Iskat = -1;
        state.TekstPoiska = *searchText;
        state.GdeIskat = 0;
        ConsoleUi quiet(/*quiet=*/true);
        CodeText(state, quiet);
    }

    QString page;
    if (kind == QLatin1String("razdel") && args.isEmpty()) {
        page = pages::RazdelPage(state);
    } else if (kind == QLatin1String("tovary") && args.size() == 2) {
        qint32 section = 0, number = 0;
        // Non-numbers and a page below 1 return 2. A section outside the catalogue is a failure
        // and returns 1.
        if (!toInt(args[0], section) || !toInt(args[1], number)) return usage();
        if (number < 1) return pageBelowOne();
        // KolRazdelov is compared inclusively, so it acts as the highest accepted index: with
        // KolRazdelov 4, sections 0 to 4 are accepted.
        if (section < 0 || section > state.KolRazdelov) {
            std::fprintf(stderr, "katalog_tool page: no section %d\n", section);
            return 1;
        }
        // TekRazdel has to be set before OpenRazdel runs. The page number is set only after it
        // returns, so the requested page replaces whatever OpenRazdel left in TekStranica.
        state.TekRazdel = section;
        OpenRazdel(state, ui);
        state.TekStranica = number;
        page = pages::TovaryPage(state);
    } else if (kind == QLatin1String("found") && args.size() == 1) {
        if (!toInt(args[0], state.TekStranicaF)) return usage();
        if (state.TekStranicaF < 1) return pageBelowOne();
        if (state.KolNajdeno < 0) {
            std::fprintf(stderr, "katalog_tool page: no search result (give --search TEXT)\n");
            return 1;
        }
        page = pages::FoundPage(state);
    } else {
        return usage();
    }
    // The page goes out as windows-1251 bytes in a single write, and finishOutput turns the result
    // into the exit code.
    return finishOutput("page", writeOutput(cp1251::encode(page)));
}

}  // namespace tool
