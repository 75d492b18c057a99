/*
 * Helpers shared by the tool's commands: rejecting empty paths before Qt sees them, loading a
 * catalogue folder with one message format, writing raw bytes to standard output, and turning the
 * run's write results into an exit code. A command may call writeOutput many times, AND the
 * results into one flag, and pass that flag once to finishOutput at the end.
 */
#include "tools/ToolCommands.h"

#include "viewer/catalog/CatalogIndex.h"

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tool {

bool emptyPath(const char* command, const QStringList& paths) {
    for (const QString& p : paths) {
        if (!p.isEmpty()) continue;
        std::fprintf(stderr, "katalog_tool %s: a path is empty\n", command);
        return true;
    }
    return false;
}

bool loadCatalogue(const char* command, ViewerState& state, const QString& folder) {
    QString problem;
    // A non-empty problem text from the loader is printed as it is; only a failure without one
    // gets the generic index message.
    if (LoadCatalogueFolder(state, folder, &problem)) return true;
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "katalog_tool %s: %s\n", command, problem.toUtf8().constData());
        return false;
    }
    std::fprintf(stderr, "katalog_tool %s: cannot read the catalogue index in %s\n", command,
                 qPrintable(QDir::toNativeSeparators(folder)));
    return false;
}

bool writeOutput(QByteArrayView bytes) {
    // Nothing to write: success only if no earlier write has set the stream's error flag.
    if (bytes.isEmpty()) return !std::ferror(stdout);
    return std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
}

int finishOutput(const char* command, bool written) {
    // A write that failed earlier emptied the buffer: fflush alone would
    // report success.
    errno = 0;
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return 0;
    const int error = errno;
    std::fprintf(stderr, "katalog_tool %s: cannot write the output%s%s\n", command, error ? ": " : "",
                 error ? std::strerror(error) : "");
    return 1;
}

}  // namespace tool
