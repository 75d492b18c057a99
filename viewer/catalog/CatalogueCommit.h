#pragma once
// Putting a new catalogue in place all at once. A catalogue folder holds the
// index and one file per section; an import replaces many of them, and a
// reader must find either the old catalogue or the new one, whatever happens
// in between (a killed process, a full disk, a read error, a power loss).
//
// The switch, in this order:
//  1. Lock. The operating system's lock on "Каталог.lock" (FolderLock.h)
//     keeps a second import out while one runs; it dies with its holder. A
//     lock file that cannot be made or written refuses the import. Under the
//     lock, a journal left by an interrupted switch is completed first; when
//     that fails the import is refused and nothing is touched. Then the
//     temporaries of killed imports are removed.
//  2. Stage. Every new file is written under a temporary name of its own
//     ("~import-<run>-<n>.tmp"). Nothing a reader looks at has changed yet; a
//     failure here only removes the temporaries.
//  3. Commit point. The new files and the folder are flushed to disk (the
//     contents and the temporary names), then the journal is written under a
//     temporary name, flushed and renamed to "Каталог.journal", and the folder
//     flushed again. A failure of any of these flushes fails the import: the
//     journal (if it is there) and the temporaries are removed, the old
//     catalogue stays. The journal names every rename still to do, the index
//     last, with a checksum (Journal.h). From here on the new catalogue is the
//     catalogue.
//  4. Roll forward. Each temporary still present is renamed over its final
//     name (an atomic replace), the folder flushed, the journal removed. A
//     failure here is reported as an update that the next opening of the
//     catalogue completes.
//
// Whoever finds a journal before reading the catalogue (the viewer at start-up,
// every tool command, the next import) takes the lock and does step 4 again,
// then removes the temporaries of interrupted imports. A rename whose
// temporary is gone ("no such file", and only that) was done already, so the
// step can be interrupted and repeated any number of times. Any other error
// (a journal that cannot be read now, a temporary whose presence cannot be
// told, a rename that fails) stops the roll-forward and keeps the journal for
// the next try; only a journal that is provably damaged is discarded. A
// failed flush after the renames keeps the journal too, so the next opening
// flushes again. Readers ignore the lock, the journal and the temporaries.
//
// Tests play faults at the steps of the switch through FaultPoints.h, and at
// every file-system call from outside the process (tests/support/faultfs).

#include "common/FileMessages.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace catalogue {

class FolderLock;

extern const QString LockFileName;     // "Каталог.lock"
extern const QString JournalFileName;  // "Каталог.journal"

// What stopped a switch: a file (or the folder itself) that could not be read
// or changed.
struct Fault {
    enum class Kind { CannotRead, CannotSave, FolderNotWritable } kind;
    QString path;
};
// "Файл " + path + reason, or for the folder "В папку " + path + " записать не возможно."
QString FaultMessage(const Fault& fault, filemsg::Quote quote);
// Said after a fault past the commit point.
extern const QString CompletedLaterMessage;

struct Recovery {
    bool whole = true;            // the folder holds one catalogue, old or new
    std::optional<Fault> fault;   // what went wrong, also when it is whole
};

// Completes a switch that an interrupted import left half done, and removes
// the temporaries of interrupted imports. Does nothing without a journal, or
// while another live process holds the folder's lock (that process completes
// it). Safe to interrupt and to repeat. When the result is not whole, the
// folder may hold a mix of both catalogues: the caller must not read it.
Recovery Recover(const QString& folder);

// Whether a file of this name can take its place in the folder: a usable file
// name whose place holds no folder and no write-protected file. A rename would
// replace a protected file regardless, so it is refused here instead.
// Unknown: the check itself failed (an I/O error).
enum class Replace { Yes, No, Unknown };
Replace CanReplace(const QString& folder, const QString& fileName);

// Tests see the steps of a switch: "staged NAME", "sync-folder", "journal",
// "rename NAME", "journal-removed".
void SetTraceForTests(std::function<void(const QString&)> trace);

// One new catalogue being written into a folder.
class Update {
public:
    enum class Start {
        Ok,
        Busy,        // another import holds the folder
        Refused,     // the folder takes no lock, or a left-over switch could not be completed: fault()
    };
    enum class Commit {
        Done,
        Failed,      // nothing changed; the old catalogue stays
        Pending,     // past the commit point: the next opening completes the switch
    };

    explicit Update(const QString& folder);  // the folder ends with a separator
    ~Update();                               // removes what was staged and not put in place

    // Takes the folder's lock and completes what an interrupted switch left.
    Start lockFolder();

    // Writes the bytes under a new temporary name, to become
    // fileName at the commit. May be called from several threads. False when
    // the file could not be written whole; nothing of it is left then.
    bool stage(const QString& fileName, QByteArrayView bytes);

    // Puts the staged files in place, in the order they were staged (stage the
    // index last). fault() then says what failed.
    Commit commit();

    const std::optional<Fault>& fault() const { return fault_; }

private:
    struct Staged {
        QString temp;
        QString final;
    };
    QString tempName(const QString& what) const;
    void removeStaged();
    Commit fail(Fault fault);

    QString folder_;
    QString run_;
    std::unique_ptr<FolderLock> lock_;
    std::mutex mutex_;
    std::vector<Staged> staged_;
    QStringList created_;  // every temporary made, for cleaning up
    std::atomic<int> counter_{0};
    bool committed_ = false;
    std::optional<Fault> fault_;
};

}  // namespace catalogue
