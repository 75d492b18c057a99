#include "viewer/catalog/CatalogueCommit.h"

#include "viewer/catalog/CatalogIndex.h"
#include "textfile/Cp1251.h"
#include "viewer/core/StartupFiles.h"
#include "textfile/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <csignal>
#include <optional>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace catalogue {

const QString LockFileName = QStringLiteral("Каталог.lock");
const QString JournalFileName = QStringLiteral("Каталог.journal");

namespace {

const QByteArray kJournalHead = "katalog journal 1";
const QByteArray kJournalEnd = "end";
const QString kTempPrefix = QStringLiteral("~import-");
const QString kTempSuffix = QStringLiteral(".tmp");

std::function<void(const QString&)>& traceHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

void trace(const QString& event) {
    if (traceHook()) traceHook()(event);
}

// The fault hooks of the tests: kill or stop this process at a named point.
void reached(const QString& point) {
#ifdef Q_OS_UNIX
    if (qEnvironmentVariable("KATALOG_TEST_KILL_AT") == point) {
        std::fflush(nullptr);
        ::raise(SIGKILL);
    }
    if (qEnvironmentVariable("KATALOG_TEST_STOP_AT") == point) ::raise(SIGSTOP);
#else
    Q_UNUSED(point);
#endif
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
// system reports that flushing the files failed: their bytes may never reach
// the disk.
bool syncFolder(const QString& folder, bool files = false) {
    bool flushed = true;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
#ifdef Q_OS_LINUX
        if (files) flushed = ::syncfs(fd) == 0;
#endif
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
    if (files && qEnvironmentVariableIsSet("KATALOG_TEST_FLUSH_FAILS")) flushed = false;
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

bool isOurTemporary(const QString& name) {
    return name.startsWith(kTempPrefix) && name.endsWith(kTempSuffix) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

// A name the journal may rename onto: the index or a section file of this folder.
bool isCatalogueFileName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return false;
    for (const QChar c : name)
        if (c.unicode() < 32) return false;
    return name == IndexFileName || name.endsWith(QStringLiteral(".dat"));
}

// The platform's rename, which replaces an existing file atomically (Qt's
// own renames refuse to replace).
bool replaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

struct Rename {
    QString temp;
    QString final;
};

QByteArray journalBytes(const std::vector<Rename>& renames) {
    QByteArray out;
    textfile::appendTextLine(out, QByteArrayView(kJournalHead));
    for (const Rename& r : renames) {
        textfile::appendTextLine(out, QStringView(r.temp));
        textfile::appendTextLine(out, QStringView(r.final));
    }
    textfile::appendTextLine(out, QByteArrayView(kJournalEnd));
    return out;
}

// The renames of a journal; nullopt for a damaged one (cut short, or naming
// files that are no part of a catalogue), which is never acted on.
std::optional<std::vector<Rename>> readJournal(const QString& path) {
    auto reader = textfile::TextReader::open(path);
    if (!reader) return std::nullopt;
    if (reader->lineBytes() != kJournalHead) return std::nullopt;
    std::vector<Rename> renames;
    for (;;) {
        const auto temp = reader->lineBytes();
        if (!temp) return std::nullopt;
        if (*temp == kJournalEnd) break;
        const auto final = reader->lineBytes();
        if (!final) return std::nullopt;
        Rename r{cp1251::decode(*temp), cp1251::decode(*final)};
        if (!isOurTemporary(r.temp) || !isCatalogueFileName(r.final)) return std::nullopt;
        renames.push_back(std::move(r));
    }
    return renames;
}

// Step 4 of the switch, from the journal. True when it is complete (or there
// was nothing to complete).
bool rollForward(const QString& folder, QString* failedName = nullptr) {
    const QString journal = folder + JournalFileName;
    if (!QFileInfo::exists(journal)) return true;
    const auto renames = readJournal(journal);
    if (!renames) {
        // Never acted on: the temporaries it names go with the stale ones.
        QFile::remove(journal);
        return true;
    }
    int done = 0;
    for (const Rename& r : *renames) {
        const QString temp = folder + r.temp;
        if (QFileInfo::exists(temp)) {
            if (!replaceFile(temp, folder + r.final)) {
                if (failedName) *failedName = r.final;
                return false;
            }
            trace(QStringLiteral("rename ") + r.final);
        }
        reached(QStringLiteral("rename:%1").arg(++done));
    }
    syncFolder(folder);
    reached(QStringLiteral("renamed"));
    QFile::remove(journal);
    trace(QStringLiteral("journal-removed"));
    syncFolder(folder);
    return true;
}

// Temporaries of killed imports, also those of the fixed names earlier
// versions used ("<key>.dat.tmp", "Каталог.ini.tmp"). Files only.
void removeStaleTemporaries(const QString& folder) {
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName();
        if (isOurTemporary(name) || name.endsWith(QStringLiteral(".dat.tmp")) ||
            name == IndexFileName + QStringLiteral(".tmp"))
            QFile::remove(e.filePath());
    }
}

std::unique_ptr<QLockFile> makeLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + LockFileName);
    // Only a lock whose process is gone is stale: an import may take minutes.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

void SetTraceForTests(std::function<void(const QString&)> trace) { traceHook() = std::move(trace); }

void Recover(const QString& folder) {
    const QString dir = WithTrailingSeparator(folder);
    if (!QFileInfo::exists(dir + JournalFileName)) return;
    auto lock = makeLock(dir);
    if (!lock->tryLock(0)) return;  // the import that holds it completes its own switch
    rollForward(dir);
}

bool CanReplace(const QString& folder, const QString& fileName) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return false;
    for (const QChar c : fileName)
        if (c.unicode() < 32) return false;
    // Longer than a file name may be: writing would fail only at the rename.
    if (QFile::encodeName(fileName).size() > 255) return false;
    const QString path = folder + fileName;
    if (QFile::encodeName(path).size() >= 4096) return false;
    return !textfile::isWriteProtected(path);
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

Update::Start Update::begin() {
    bool ok = false;
    const qint64 limit = qEnvironmentVariableIntValue("KATALOG_TEST_WRITE_LIMIT", &ok);
    writeBudget = ok ? limit : -1;

    lock_ = makeLock(folder_);
    if (!lock_->tryLock(0)) {
        const bool busy = lock_->error() == QLockFile::LockFailedError;
        lock_.reset();
        return busy ? Start::Busy : Start::NoLock;
    }
    rollForward(folder_);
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

bool Update::commit(QString& failedName) {
    if (!syncFolder(folder_, /*files=*/true)) {
        failedName = IndexFileName;  // nothing replaced; the temporaries go
        return false;
    }
    reached(QStringLiteral("staged"));

    std::vector<Rename> renames;
    for (const Staged& s : staged_) renames.push_back(Rename{s.temp, s.final});
    const QString journalTemp = tempName(QStringLiteral("journal"));
    created_ << journalTemp;
    if (!writeDurably(folder_ + journalTemp, journalBytes(renames)) ||
        !replaceFile(folder_ + journalTemp, folder_ + JournalFileName)) {
        QFile::remove(folder_ + journalTemp);
        failedName = IndexFileName;
        return false;
    }
    committed_ = true;  // the switch belongs to the journal now
    syncFolder(folder_);
    trace(QStringLiteral("journal"));
    reached(QStringLiteral("journal"));
    return rollForward(folder_, &failedName);
}

void Update::removeStaged() {
    for (const QString& temp : created_) QFile::remove(folder_ + temp);
}

}  // namespace catalogue
