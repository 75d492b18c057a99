#pragma once
// The lock that keeps a second import out of a catalogue folder while one
// runs. It is the operating system's lock on the open lock file (flock on
// Unix, LockFileEx on Windows): the system drops it when its holder ends,
// however it ends (a crash, a kill, a power loss), so a lock whose holder is
// gone never blocks anyone, whatever the file holds. The file's content (the
// holder's process id and host) is for people only; nothing reads it.

#include <QString>

#include <memory>

namespace catalogue {

class FolderLock {
public:
    enum class Result {
        Locked,
        Busy,         // a live process holds it
        CannotWrite,  // the lock file cannot be made or written: the folder takes no files
    };

    // Tries once, without waiting.
    static Result tryLock(const QString& lockPath, std::unique_ptr<FolderLock>& lock);

    ~FolderLock();  // releases the lock and removes the lock file
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    FolderLock(QString path, qintptr handle) : path_(std::move(path)), handle_(handle) {}

    QString path_;
    qintptr handle_;  // the file descriptor, or the Windows file handle
};

}  // namespace catalogue
