#pragma once
// The points of the import and the catalogue switch where tests play faults:
// a kill or stop at a named step, a full disk, a failed flush, a read error in
// the price list. In the programs nothing is set here and every point does
// nothing; test builds install hooks (tests/support/FaultHooks.cpp, linked into
// the test programs and the maintainer tool only) before main runs, so the
// programs users run hold no trace of them.

#include <QString>
#include <QtGlobal>

namespace faultpoints {

struct Hooks {
    // The process reached a named step of the switch ("staged", "journal",
    // "rename:N", "renamed"): a test may end or stop it there.
    void (*reached)(const QString& point) = nullptr;
    // How many bytes the catalogue folder still takes; -1 for no limit.
    qint64 (*writeLimit)() = nullptr;
    // Whether flushing the new files to the disk is to fail.
    bool (*flushFails)() = nullptr;
    // At which byte of the price list a read is to fail; -1 for none.
    qint64 (*readFailAt)() = nullptr;
};

// Set once, before anything runs.
Hooks& hooks();

inline void Reached(const QString& point) {
    if (hooks().reached) hooks().reached(point);
}
inline qint64 WriteLimit() { return hooks().writeLimit ? hooks().writeLimit() : -1; }
inline bool FlushFails() { return hooks().flushFails && hooks().flushFails(); }
inline qint64 ReadFailAt() { return hooks().readFailAt ? hooks().readFailAt() : -1; }

}  // namespace faultpoints
