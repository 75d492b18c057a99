#include "viewer/catalog/CatalogueCommit.h"

#include "common/Logging.h"
#include "textfile/TextFile.h"
#include "viewer/catalog/CatalogIndex.h"
#include "viewer/catalog/FaultPoints.h"
#include "viewer/catalog/FolderLock.h"
#include "viewer/catalog/Journal.h"
#include "viewer/core/StartupFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace catalogue {

const QString LockFileName = QStringLiteral("Каталог.lock");
const QString JournalFileName = QStringLiteral("Каталог.journal");

const QString CompletedLaterMessage =
    QStringLiteral("Обновление каталога будет завершено при следующем открытии каталога.");

namespace {

const QString kTempPrefix = QStringLiteral("~import-");
const QString kTempSuffix = QStringLiteral(".tmp");

std::function<void(const QString&)>& traceHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

void trace(const QString& event) {
    if (traceHook()) traceHook()(event);
}

// Bytes the folder still takes when a test plays a full disk; -1 without limit.
std::atomic<qint64> writeBudget{-1};

bool syncFile(QFile& file) {
    if (!file.flush()) return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

// Linux flushes every file of a file system in one call, far cheaper than one
// flush per file when an import writes thousands of section files.
#ifdef Q_OS_LINUX
constexpr bool kFlushFilesWithFolder = true;
#else
constexpr bool kFlushFilesWithFolder = false;
#endif

// Makes the folder's entries (new names, renames, removals) durable; with
// files, also the contents of the files written into it. False when the
// folder cannot be opened for it or the system reports that the flush failed:
// what was written may never reach the disk.
bool syncFolder(const QString& folder, bool files = false) {
    bool flushed = true;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        flushed = false;
    } else {
#ifdef Q_OS_LINUX
        if (files) flushed = ::syncfs(fd) == 0;
#endif
        flushed = ::fsync(fd) == 0 && flushed;
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
    if (files && faultpoints::FlushFails()) flushed = false;
    trace(QStringLiteral("sync-folder"));
    return flushed;
}

// A new file written whole, and flushed to disk unless the folder's flush
// will do it; false (and no file) otherwise.
bool writeDurably(const QString& path, QByteArrayView bytes, bool flushNow = true) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    qint64 allowed = bytes.size();
    if (writeBudget.load() >= 0) {
        const qint64 before = writeBudget.fetch_sub(bytes.size());
        allowed = std::clamp<qint64>(before, 0, bytes.size());
    }
    bool ok = file.write(bytes.data(), allowed) == bytes.size();
    ok = (flushNow ? syncFile(file) : file.flush()) && ok;
#ifdef Q_OS_LINUX
    // The folder's flush comes later; the disk starts on this file now, while
    // the next ones are being made, so that flush has little left to wait for.
    if (ok && !flushNow) ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    file.close();
    if (ok && file.error() == QFileDevice::NoError) return true;
    QFile::remove(path);
    return false;
}

// The platform's rename, which replaces an existing file atomically (Qt's
// own renames refuse to replace).
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

enum class Presence { Present, Absent, Unknown };

// Only "no such file" says a file is absent: any other error leaves it unknown.
Presence presence(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0) return Presence::Present;
    return errno == ENOENT ? Presence::Absent : Presence::Unknown;
#else
    return QFileInfo::exists(path) ? Presence::Present : Presence::Absent;
#endif
}

struct RollForward {
    Recovery result;
    bool completed = false;  // a whole journal was carried out and removed
};

// Step 4 of the switch, from the journal.
RollForward rollForward(const QString& folder) {
    const QString journal = folder + JournalFileName;
    const JournalRead read = ReadJournal(journal);
    switch (read.state) {
    case JournalRead::State::Absent:
        return {};
    case JournalRead::State::Unreadable:
        return {Recovery{false, Fault{Fault::Kind::CannotRead, journal}}};
    case JournalRead::State::Damaged:
        // Never completed by its writer, so never acted on: the temporaries
        // it names go with the stale ones.
        if (!QFile::remove(journal)) qCInfo(lcKatalog) << "damaged journal not removed:" << journal;
        return {};
    case JournalRead::State::Whole:
        break;
    }
    int done = 0;
    for (const Rename& r : read.renames) {
        const QString temp = folder + r.temp;
        switch (presence(temp)) {
        case Presence::Present:
            if (!replaceFile(temp, folder + r.final))
                return {Recovery{false, Fault{Fault::Kind::CannotSave, folder + r.final}}};
            trace(QStringLiteral("rename ") + r.final);
            break;
        case Presence::Absent:  // renamed by an earlier try
            break;
        case Presence::Unknown:
            return {Recovery{false, Fault{Fault::Kind::CannotRead, temp}}};
        }
        faultpoints::Reached(QStringLiteral("rename:%1").arg(++done));
    }
    // Every file is in place; until the renames are on disk the journal stays,
    // so the next opening flushes them again.
    if (!syncFolder(folder)) return {Recovery{true, Fault{Fault::Kind::CannotSave, folder}}};
    faultpoints::Reached(QStringLiteral("renamed"));
    if (!QFile::remove(journal)) {
        qCInfo(lcKatalog) << "journal not removed:" << journal;  // the next opening finds nothing to rename
        return {};
    }
    trace(QStringLiteral("journal-removed"));
    if (!syncFolder(folder)) qCInfo(lcKatalog) << "removal of the journal not flushed:" << folder;
    return {Recovery{}, true};
}

// Whether the journal has nothing left to rename, for a folder the switch
// cannot change: the catalogue in it is whole then.
bool nothingLeftToRename(const QString& folder) {
    const JournalRead read = ReadJournal(folder + JournalFileName);
    if (read.state == JournalRead::State::Unreadable) return false;
    for (const Rename& r : read.renames)
        if (presence(folder + r.temp) != Presence::Absent) return false;
    return true;
}

// Temporaries of killed imports, also those of the fixed names earlier
// versions used ("<key>.dat.tmp", "Каталог.ini.tmp") and the helper file of
// their lock. Files only.
void removeStaleTemporaries(const QString& folder) {
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName();
        if (IsOurTemporary(name) || name.endsWith(QStringLiteral(".dat.tmp")) ||
            name == IndexFileName + QStringLiteral(".tmp") || name == LockFileName + QStringLiteral(".rmlock"))
            if (!QFile::remove(e.filePath())) qCInfo(lcKatalog) << "temporary not removed:" << e.filePath();
    }
}

// Whether this process may make files in the folder.
bool folderWritable(const QString& folder) {
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(folder).isWritable();
#endif
}

}  // namespace

void SetTraceForTests(std::function<void(const QString&)> trace) { traceHook() = std::move(trace); }

QString FaultMessage(const Fault& fault, filemsg::Quote quote) {
    switch (fault.kind) {
    case Fault::Kind::CannotRead:
        return filemsg::FileMessage(fault.path, filemsg::CannotRead, quote);
    case Fault::Kind::CannotSave:
        return filemsg::FileMessage(fault.path, filemsg::CannotSave, quote);
    case Fault::Kind::FolderNotWritable:
        break;
    }
    const QString q = quote == filemsg::Quote::DoubleQuote ? QStringLiteral("\"") : QStringLiteral("''");
    return QStringLiteral("В папку ") + q + fault.path + q + QStringLiteral(" записать не возможно.");
}

Recovery Recover(const QString& folder) {
    const QString dir = WithTrailingSeparator(folder);
    switch (presence(dir + JournalFileName)) {
    case Presence::Absent:
        return {};
    case Presence::Unknown:
        return Recovery{false, Fault{Fault::Kind::CannotRead, dir + JournalFileName}};
    case Presence::Present:
        break;
    }
    std::unique_ptr<FolderLock> lock;
    switch (FolderLock::tryLock(dir + LockFileName, lock)) {
    case FolderLock::Result::Busy:
        return {};  // the live import that holds it completes its own switch
    case FolderLock::Result::CannotWrite:
        if (nothingLeftToRename(dir)) return {};
        return Recovery{false, Fault{Fault::Kind::FolderNotWritable, dir}};
    case FolderLock::Result::Locked:
        break;
    }
    const RollForward done = rollForward(dir);
    if (done.completed) removeStaleTemporaries(dir);
    if (done.result.fault) qCInfo(lcKatalog) << "catalogue switch not completed:" << done.result.fault->path;
    return done.result;
}

Replace CanReplace(const QString& folder, const QString& fileName) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return Replace::No;
    for (const QChar c : fileName)
        if (c.unicode() < 32) return Replace::No;
    // Longer than a file name may be: writing would fail only at the rename.
    if (QFile::encodeName(fileName).size() > 255) return Replace::No;
    const QString path = folder + fileName;
    if (QFile::encodeName(path).size() >= 4096) return Replace::No;
    switch (textfile::writeProtection(path)) {
    case textfile::Protection::None:
        return Replace::Yes;
    case textfile::Protection::Protected:
        return Replace::No;
    case textfile::Protection::Unknown:
        break;
    }
    return Replace::Unknown;
}

Update::Update(const QString& folder) : folder_(WithTrailingSeparator(folder)) {
    run_ = QStringLiteral("%1-%2")
               .arg(QCoreApplication::applicationPid())
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

Update::~Update() {
    if (!committed_) removeStaged();
    writeBudget = -1;
}

Update::Start Update::lockFolder() {
    writeBudget = faultpoints::WriteLimit();

    switch (FolderLock::tryLock(folder_ + LockFileName, lock_)) {
    case FolderLock::Result::Busy:
        return Start::Busy;
    case FolderLock::Result::CannotWrite:
        fault_ = Fault{Fault::Kind::FolderNotWritable, folder_};
        return Start::Refused;
    case FolderLock::Result::Locked:
        break;
    }
    // A lock file left behind can be taken again in a folder that takes no
    // new files: that, not the lock, is what stops this import.
    if (!folderWritable(folder_)) {
        fault_ = Fault{Fault::Kind::FolderNotWritable, folder_};
        return Start::Refused;
    }
    // A left-over switch that cannot be completed leaves a mix that only its
    // journal can mend: nothing of it may be touched.
    const RollForward left = rollForward(folder_);
    if (!left.result.whole) {
        fault_ = left.result.fault;
        return Start::Refused;
    }
    removeStaleTemporaries(folder_);
    return Start::Ok;
}

QString Update::tempName(const QString& what) const { return kTempPrefix + run_ + QLatin1Char('-') + what + kTempSuffix; }

bool Update::stage(const QString& fileName, QByteArrayView bytes) {
    const QString temp = tempName(QString::number(counter_.fetch_add(1)));
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        created_ << temp;
    }
    if (!writeDurably(folder_ + temp, bytes, !kFlushFilesWithFolder)) return false;
    const std::lock_guard<std::mutex> guard(mutex_);
    staged_.push_back(Staged{temp, fileName});
    trace(QStringLiteral("staged ") + fileName);
    return true;
}

Update::Commit Update::fail(Fault fault) {
    fault_ = std::move(fault);
    return Commit::Failed;
}

Update::Commit Update::commit() {
    const Fault nothingReplaced{Fault::Kind::CannotSave, folder_ + IndexFileName};
    if (!syncFolder(folder_, /*files=*/true)) return fail(nothingReplaced);
    faultpoints::Reached(QStringLiteral("staged"));

    std::vector<Rename> renames;
    for (const Staged& s : staged_) renames.push_back(Rename{s.temp, s.final});
    const QString journal = folder_ + JournalFileName;
    const QString journalTemp = tempName(QStringLiteral("journal"));
    created_ << journalTemp;
    if (!writeDurably(folder_ + journalTemp, JournalBytes(renames)) || !replaceFile(folder_ + journalTemp, journal))
        return fail(nothingReplaced);  // the destructor removes the temporaries
    if (!syncFolder(folder_)) {
        // The journal may not be on the disk: before the commit point still,
        // so it is taken back and the old catalogue stays. One that cannot be
        // taken back stands, and the switch goes on.
        if (QFile::remove(journal)) {
            syncFolder(folder_);
            return fail(nothingReplaced);
        }
    }
    committed_ = true;  // the switch belongs to the journal now
    trace(QStringLiteral("journal"));
    faultpoints::Reached(QStringLiteral("journal"));
    const RollForward done = rollForward(folder_);
    if (!done.result.fault) return Commit::Done;
    fault_ = done.result.fault;
    return Commit::Pending;
}

void Update::removeStaged() {
    for (const QString& temp : created_) {
        if (!QFile::remove(folder_ + temp) && QFile::exists(folder_ + temp))
            qCInfo(lcKatalog) << "temporary not removed:" << folder_ + temp;  // the next import removes it
    }
}

}  // namespace catalogue
