#include "viewer/catalog/FolderLock.h"

#include "common/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace catalogue {

namespace {

// What the lock file says, for a person who finds it.
QByteArray holderText() {
    return QByteArray::number(QCoreApplication::applicationPid()) + "\r\n" + QSysInfo::machineHostName().toUtf8() +
           "\r\n";
}

}  // namespace

#ifdef Q_OS_WIN

FolderLock::Result FolderLock::tryLock(const QString& lockPath, std::unique_ptr<FolderLock>& lock) {
    const HANDLE h = ::CreateFileW(reinterpret_cast<LPCWSTR>(lockPath.utf16()), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Result::CannotWrite;
    // One byte far beyond the text is locked, so the text stays writable.
    OVERLAPPED at{};
    at.OffsetHigh = 1;
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(h);
        return error == ERROR_LOCK_VIOLATION ? Result::Busy : Result::CannotWrite;
    }
    const QByteArray text = holderText();
    DWORD written = 0;
    if (::SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || !::SetEndOfFile(h) ||
        !::WriteFile(h, text.constData(), DWORD(text.size()), &written, nullptr) || written != DWORD(text.size())) {
        ::CloseHandle(h);
        return Result::CannotWrite;
    }
    lock.reset(new FolderLock(lockPath, reinterpret_cast<qintptr>(h)));
    return Result::Locked;
}

// The file stays: another process may have it open, and Windows would refuse
// or delay its removal. Its content no longer matters once the lock is gone.
FolderLock::~FolderLock() { ::CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

#else

FolderLock::Result FolderLock::tryLock(const QString& lockPath, std::unique_ptr<FolderLock>& lock) {
    const QByteArray native = QFile::encodeName(lockPath);
    // A holder that lets go removes the file; a process that opened it just
    // before then holds a lock on a file no one else will find, and tries again.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) return Result::CannotWrite;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            return error == EWOULDBLOCK ? Result::Busy : Result::CannotWrite;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) != 0) {
            ::close(fd);
            return Result::CannotWrite;
        }
        const bool found = ::stat(native.constData(), &named) == 0;
        const int statError = errno;
        if (!found || named.st_ino != held.st_ino || named.st_dev != held.st_dev) {
            ::close(fd);
            if (!found && statError != ENOENT) return Result::CannotWrite;
            continue;
        }
        const QByteArray text = holderText();
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size()) {
            ::unlink(native.constData());  // still ours: nobody else holds it
            ::close(fd);
            return Result::CannotWrite;
        }
        lock.reset(new FolderLock(lockPath, fd));
        return Result::Locked;
    }
    return Result::Busy;
}

FolderLock::~FolderLock() {
    // Removed while still held, so nobody can lock the file being removed.
    if (::unlink(QFile::encodeName(path_).constData()) != 0 && errno != ENOENT)
        qCInfo(lcKatalog) << "lock file not removed:" << path_;
    ::close(int(handle_));
}

#endif

}  // namespace catalogue
