// The fault points of the engine, driven through the environment in the test
// programs and the maintainer tool as the tests run it:
//   KATALOG_TEST_KILL_AT / KATALOG_TEST_STOP_AT  the process kills / stops
//       itself at a step of the switch: "staged" (before the journal),
//       "journal" (journal in place, nothing renamed), "rename:N" (after the
//       N-th rename), "renamed" (all renamed, journal still there);
//   KATALOG_TEST_WRITE_LIMIT  the catalogue folder is full after that many bytes;
//   KATALOG_TEST_FLUSH_FAILS  flushing the new files to the disk fails;
//   KATALOG_TEST_READ_FAIL_AT  reading the price list fails at that byte.
#include "viewer/catalog/FaultPoints.h"

#include <csignal>
#include <cstdio>

namespace {

qint64 number(const char* name) {
    bool ok = false;
    const qint64 n = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? n : -1;
}

const bool installed = [] {
    faultpoints::Hooks& h = faultpoints::hooks();
    h.reached = [](const QString& point) {
#ifdef Q_OS_UNIX
        if (qEnvironmentVariable("KATALOG_TEST_KILL_AT") == point) {
            std::fflush(nullptr);
            ::raise(SIGKILL);
        }
        if (qEnvironmentVariable("KATALOG_TEST_STOP_AT") == point) ::raise(SIGSTOP);
#else
        Q_UNUSED(point);
#endif
    };
    h.writeLimit = [] { return number("KATALOG_TEST_WRITE_LIMIT"); };
    h.flushFails = [] { return qEnvironmentVariableIsSet("KATALOG_TEST_FLUSH_FAILS"); };
    h.readFailAt = [] { return number("KATALOG_TEST_READ_FAIL_AT"); };
    return true;
}();

}  // namespace
