#pragma once
// Putting a new catalogue in place all at once. A catalogue folder holds the
// index and one file per section; an import replaces many of them, and a
// reader must find either the old catalogue or the new one, whatever happens
// in between (a killed process, a full disk, a power loss).
//
// The switch, in this order:
//  1. Lock. The folder's lock file "Каталог.lock" keeps a second import out
//     while one runs. Under the lock, a journal left by an interrupted switch
//     is completed first, then temporary files of killed imports are removed.
//  2. Stage. Every new file is written under a temporary name of its own
//     ("~import-<run>-<n>.tmp"). Nothing a reader looks at has changed yet; a
//     failure here only removes the temporaries.
//  3. Commit point. The new files and the folder are flushed to disk (the
//     contents and the temporary names), then the journal is written under a temporary name, flushed and renamed
//     to "Каталог.journal", and the folder flushed again. The journal names
//     every rename still to do, the index last. From here on the new catalogue
//     is the catalogue.
//  4. Roll forward. Each temporary still present is renamed over its final
//     name (an atomic replace), the folder flushed, the journal removed.
//
// Whoever finds a journal before reading the catalogue (the viewer at start-up,
// every tool command, the next import) does step 4 again: a rename whose
// temporary is gone was done already, so the step can be interrupted and
// repeated any number of times. Readers ignore the lock, the journal and the
// temporaries.
//
// Tests drive faults through the environment (never set in normal use):
//   KATALOG_TEST_KILL_AT / KATALOG_TEST_STOP_AT  the process kills / stops
//       itself at a point of the switch: "staged" (before the journal),
//       "journal" (journal in place, nothing renamed), "rename:N" (after the
//       N-th rename), "renamed" (all renamed, journal still there);
//   KATALOG_TEST_WRITE_LIMIT  the folder is full after that many bytes;
//   KATALOG_TEST_FLUSH_FAILS  flushing the new files to the disk fails.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QLockFile;

namespace catalogue {

extern const QString LockFileName;     // "Каталог.lock"
extern const QString JournalFileName;  // "Каталог.journal"

// Completes a switch that an interrupted import left half done. Does nothing
// without a journal, or while another process holds the folder's lock (that
// process completes it). Safe to interrupt and to repeat.
void Recover(const QString& folder);

// Whether a file of this name can take its place in the folder: a usable file
// name whose place holds no folder and no write-protected file. A rename would
// replace a protected file regardless, so it is refused here instead.
bool CanReplace(const QString& folder, const QString& fileName);

// Tests see the steps of a switch: "staged NAME", "sync-folder", "journal",
// "rename NAME", "journal-removed".
void SetTraceForTests(std::function<void(const QString&)> trace);

// One new catalogue being written into a folder.
class Update {
public:
    enum class Start {
        Ok,
        Busy,    // another import holds the folder
        NoLock,  // the lock file cannot be made (a folder that takes no files)
    };

    explicit Update(const QString& folder);  // the folder ends with a separator
    ~Update();                               // removes what was staged and not put in place

    Start begin();

    // Writes the bytes under a new temporary name, to become
    // fileName at the commit. May be called from several threads. False when
    // the file could not be written whole; nothing of it is left then.
    bool stage(const QString& fileName, QByteArrayView bytes);

    // Puts the staged files in place, in the order they were staged (stage the
    // index last). False when the switch could not be completed; if the journal
    // was written by then, the next start completes it. failedName is the file
    // that could not be put in place.
    bool commit(QString& failedName);

private:
    struct Staged {
        QString temp;
        QString final;
    };
    QString tempName(const QString& what) const;
    void removeStaged();

    QString folder_;
    QString run_;
    std::unique_ptr<QLockFile> lock_;
    std::mutex mutex_;
    std::vector<Staged> staged_;
    QStringList created_;  // every temporary made, for cleaning up
    std::atomic<int> counter_{0};
    bool committed_ = false;
};

}  // namespace catalogue
