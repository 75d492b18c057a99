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

// The tool is a batch program: it needs no event loop and no application
// object. On Unix the arguments are the locale's bytes, read here as Qt would
// read them, which spares the application object's start (a tenth of a short
// command's time). Windows hands them over as UTF-16 through it.
QStringList arguments(int argc, char** argv) {
#ifdef Q_OS_WIN
    const QCoreApplication app(argc, argv);
    return QCoreApplication::arguments();
#else
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args = arguments(argc, argv).mid(1);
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
