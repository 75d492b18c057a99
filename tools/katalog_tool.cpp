// katalog_tool: the maintainers' command-line tool. It runs the same engine
// code as the viewer; each command lives in its own file.

#include "tools/ToolCommands.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const QStringList& args);
};

const Command kCommands[] = {
    {"import", "import [--key-seed N] PRICE_LIST CATALOGUE_FOLDER", tool::runImport},
    {"dump", "dump CATALOGUE_FOLDER", tool::runDump},
    {"search", "search [--count] CATALOGUE_FOLDER TEXT [SCOPE]", tool::runSearch},
    {"page", "page CATALOGUE_FOLDER [--style STYLE_FILE] [--search TEXT] razdel | tovary SECTION PAGE | found PAGE",
     tool::runPage},
};

void usage(std::FILE* to) {
    std::fprintf(to, "usage:\n");
    for (const auto& c : kCommands) std::fprintf(to, "  katalog_tool %s\n", c.usage);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage(stderr);
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        usage(stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    for (const auto& c : kCommands)
        if (name == QLatin1String(c.name)) return c.run(args);
    usage(stderr);
    return 2;
}
