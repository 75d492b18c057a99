// A file-system shim for fault-injection tests, preloaded into a program
// (LD_PRELOAD). It numbers every file-system call that touches one folder
// (by path, or through a descriptor opened there) and plays a fault at call N:
//
//   KATALOG_FAULT_DIR    the folder watched
//   KATALOG_FAULT_MODE   count     no fault: the number of calls is written to
//                                  KATALOG_FAULT_COUNT_FILE at exit
//                        eio       call N fails with EIO, once
//                        eio-from  call N and every later call fail with EIO
//                        enospc    from call N on, every call that writes
//                                  fails with ENOSPC: the disk is full
//                        kill      the process is killed right before call N
//   KATALOG_FAULT_AT     N (from 1)
//   KATALOG_FAULT_TRACE  set: every numbered call is printed to stderr
//
// Built for the tests only; no program of the product links it.

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// With Off, inDir answers false for every path, so no call is numbered or faulted.
enum class Mode { Off, Count, Eio, EioFrom, Enospc, Kill };

struct Config {
    Mode mode = Mode::Off;
    // The call number that faults. It is 0 when KATALOG_FAULT_AT is unset or not a number. Since
    // numbering starts at 1, eio then never fires, and eio-from fails every call.
    long at = 0;
    std::string dir;  // without a trailing separator
    std::string countFile;
    bool trace = false;
};

// Built once on first use; C++ makes the static's initialisation run once even with threads. A
// missing or empty folder, a missing mode or an unknown mode string all leave the mode Off.
const Config& config() {
    static const Config c = [] {
        Config c;
        const char* dir = std::getenv("KATALOG_FAULT_DIR");
        const char* mode = std::getenv("KATALOG_FAULT_MODE");
        if (!dir || !*dir || !mode) return c;
        c.dir = dir;
        while (c.dir.size() > 1 && c.dir.back() == '/') c.dir.pop_back();
        const std::string m = mode;
        c.mode = m == "count" ? Mode::Count
                 : m == "eio" ? Mode::Eio
                 : m == "eio-from" ? Mode::EioFrom
                 : m == "enospc" ? Mode::Enospc
                 : m == "kill" ? Mode::Kill
                              : Mode::Off;
        if (const char* at = std::getenv("KATALOG_FAULT_AT")) c.at = std::atol(at);
        if (const char* file = std::getenv("KATALOG_FAULT_COUNT_FILE")) c.countFile = file;
        // Only the variable's presence is checked, so an empty value also turns tracing on.
        c.trace = std::getenv("KATALOG_FAULT_TRACE") != nullptr;
        return c;
    }();
    return c;
}

// dlsym with RTLD_NEXT finds the next definition after this library, the C library's, so a wrapper
// reaches the real call and not itself. Each wrapper keeps the result in a function-local static,
// so the lookup runs once.
template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// Shared by all threads; the atomic increment gives each numbered call its own consecutive number,
// starting at 1.
std::atomic<long> calls{0};
constexpr int kMaxFd = 1 << 16;
// One flag per descriptor number, set while that descriptor was opened in the folder. Descriptors
// numbered 65536 or more are never watched.
std::atomic<bool> watchedFd[kMaxFd];

// Prefix match that must end at a separator or at the end of the path. With the folder "/tmp/k",
// "/tmp/k" and "/tmp/k/a" match but "/tmp/kx" does not. A null path never matches.
bool inDir(const char* path) {
    const Config& c = config();
    if (c.mode == Mode::Off || !path) return false;
    const size_t n = c.dir.size();
    return std::strncmp(path, c.dir.c_str(), n) == 0 && (path[n] == '\0' || path[n] == '/');
}

bool watched(int fd) { return fd >= 0 && fd < kMaxFd && watchedFd[fd].load(); }
// An absolute path is judged by its text. A relative path counts only when it is resolved against
// a watched descriptor, never against the working directory.
bool watchedAt(int dirfd, const char* path) {
    if (path && path[0] == '/') return inDir(path);
    return dirfd == AT_FDCWD ? false : watched(dirfd);
}
// A path, or with an empty path the descriptor itself (AT_EMPTY_PATH).
bool watchedTarget(int dirfd, const char* path) {
    return (path && path[0] == '\0') ? watched(dirfd) : watchedAt(dirfd, path);
}
// Descriptor numbers outside the table are ignored, matching watched().
void watch(int fd, bool on) {
    if (fd >= 0 && fd < kMaxFd) watchedFd[fd] = on;
}

// The count so far, rewritten at every call: a program may end without
// running any exit handler.
void writeCount(long n) {
    // Opened once, through the real openat, so that opening the count file is not numbered even
    // when it lies in the watched folder. It is truncated only at that first open.
    static const int fd = [] {
        using OpenAt = int (*)(int, const char*, int, ...);
        return real<OpenAt>("openat")(AT_FDCWD, config().countFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                      0644);
    }();
    if (fd < 0) return;
    char text[32];
    const int len = std::snprintf(text, sizeof text, "%ld\n", n);
    // Each call rewrites the count at offset 0. The count only grows, so the new text is never
    // shorter and no old digits stay behind ("9\n" then "10\n"). The real pwrite64 keeps this
    // write from being numbered.
    real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, text, size_t(len), 0);
}

// Numbers a call of the folder; the error it must fail with, or 0.
int fault(const char* what, bool writes) {
    const Config& c = config();
    // Every matching call takes a number, in every mode, before the mode decides what happens.
    const long n = ++calls;
    if (c.trace) std::fprintf(stderr, "faultfs %ld %s\n", n, what);
    switch (c.mode) {
    case Mode::Off:
        return 0;
    case Mode::Count:
        if (!c.countFile.empty()) writeCount(n);
        return 0;
    case Mode::Eio:
        // With KATALOG_FAULT_AT=3, eio fails call 3 alone, while eio-from fails calls 3, 4, 5 and
        // on.
        return n == c.at ? EIO : 0;
    case Mode::EioFrom:
        return n >= c.at ? EIO : 0;
    case Mode::Enospc:
        // Only calls marked as writing get ENOSPC; reads numbered N or later still pass.
        return n >= c.at && writes ? ENOSPC : 0;
    case Mode::Kill:
        // SIGKILL cannot be caught, so the real call N never runs and no exit handler runs either.
        if (n == c.at) ::kill(::getpid(), SIGKILL);
        return 0;
    }
    return 0;
}

// O_RDONLY is 0, so a read-only open counts as not writing. Any of the write, create or truncate
// bits makes it count as writing.
bool writesFlags(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

// The fault is played before the real open, so an open that fails creates or truncates nothing.
// The new descriptor's flag is set from whether its path was in the folder, which also clears a
// flag left on a reused number.
int openCommon(const char* name, int (*next)(int, const char*, int, ...), int dirfd, const char* path, int flags,
               mode_t mode) {
    const bool mine = watchedAt(dirfd, path);
    if (mine) {
        if (const int e = fault(name, writesFlags(flags))) {
            errno = e;
            return -1;
        }
    }
    const int fd = next(dirfd, path, flags, mode);
    if (fd >= 0) watch(fd, mine);
    return fd;
}

using OpenAt = int (*)(int, const char*, int, ...);

// The variadic mode is read only when the flags say one was passed. va_arg reads an int because a
// variadic call promotes mode_t.
mode_t modeArg(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

}  // namespace

// cond is tested first, so calls outside the folder take no number. A fault returns -1 with errno
// set, and the real call is skipped.
#define FAULT_GUARD(name, writes, cond)          \
    if (cond) {                                  \
        if (const int e = fault(name, writes)) { \
            errno = e;                           \
            return -1;                           \
        }                                        \
    }

extern "C" {

// The open calls take a mode only with O_CREAT or O_TMPFILE.
#define FAULT_OPEN(fn, realName, label, dirfd, ...)                          \
    int fn(__VA_ARGS__ __VA_OPT__(, ) const char* path, int flags, ...) {    \
        va_list ap;                                                          \
        va_start(ap, flags);                                                 \
        const mode_t mode = modeArg(flags, ap);                              \
        va_end(ap);                                                          \
        static auto next = real<OpenAt>(realName);                           \
        return openCommon(label, next, dirfd, path, flags, mode);            \
    }

// Each macro use defines one wrapper; __VA_OPT__ adds the comma only when a leading dirfd
// parameter is given. open and open64 reach the real openat and openat64 with AT_FDCWD and are
// both traced as "open".
FAULT_OPEN(open, "openat", "open", AT_FDCWD)
FAULT_OPEN(open64, "openat64", "open", AT_FDCWD)
int __open_2(const char* path, int flags) { return open(path, flags); }
// These entry points take no mode and pass through the wrapped open calls, so each is numbered
// once like a plain open.
int __open64_2(const char* path, int flags) { return open64(path, flags); }
FAULT_OPEN(openat, "openat", "openat", dirfd, int dirfd)
FAULT_OPEN(openat64, "openat64", "openat", dirfd, int dirfd)
int __openat_2(int dirfd, const char* path, int flags) { return openat(dirfd, path, flags); }
int __openat64_2(int dirfd, const char* path, int flags) { return openat64(dirfd, path, flags); }
// creat passes writing flags, so it is numbered once as an "open" that writes.
int creat(const char* path, mode_t mode) { return open(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }
int creat64(const char* path, mode_t mode) { return open64(path, O_CREAT | O_WRONLY | O_TRUNC, mode); }

int close(int fd) {
    static auto next = real<int (*)(int)>("close");
    // The flag is cleared before the real close, so a later open that reuses this number starts
    // unwatched.
    const bool mine = watched(fd);
    watch(fd, false);
    if (mine) {
        if (const int e = fault("close", false)) {
            next(fd);  // the descriptor is gone all the same, as on Linux
            errno = e;
            return -1;
        }
    }
    return next(fd);
}

ssize_t read(int fd, void* buf, size_t n) {
    static auto next = real<ssize_t (*)(int, void*, size_t)>("read");
    FAULT_GUARD("read", false, watched(fd));
    return next(fd, buf, n);
}
ssize_t pread64(int fd, void* buf, size_t n, off64_t at) {
    static auto next = real<ssize_t (*)(int, void*, size_t, off64_t)>("pread64");
    FAULT_GUARD("pread", false, watched(fd));
    return next(fd, buf, n, at);
}
// Forwarding to the 64-bit wrapper numbers the call once. pwrite, ftruncate, stat, lstat, fstat
// and fstatat forward the same way.
ssize_t pread(int fd, void* buf, size_t n, off_t at) { return pread64(fd, buf, n, at); }
ssize_t write(int fd, const void* buf, size_t n) {
    static auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
    // Marked as writing, so it is one of the calls enospc mode fails.
    FAULT_GUARD("write", true, watched(fd));
    return next(fd, buf, n);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    static auto next = real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    FAULT_GUARD("pwrite", true, watched(fd));
    return next(fd, buf, n, at);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) { return pwrite64(fd, buf, n, at); }
ssize_t writev(int fd, const struct iovec* iov, int count) {
    static auto next = real<ssize_t (*)(int, const struct iovec*, int)>("writev");
    FAULT_GUARD("writev", true, watched(fd));
    return next(fd, iov, count);
}
int ftruncate64(int fd, off64_t length) {
    static auto next = real<int (*)(int, off64_t)>("ftruncate64");
    FAULT_GUARD("ftruncate", true, watched(fd));
    return next(fd, length);
}
int ftruncate(int fd, off_t length) { return ftruncate64(fd, length); }

// The flush calls are marked as writing, so a full disk also fails them.
int fsync(int fd) {
    static auto next = real<int (*)(int)>("fsync");
    FAULT_GUARD("fsync", true, watched(fd));
    return next(fd);
}
int fdatasync(int fd) {
    static auto next = real<int (*)(int)>("fdatasync");
    FAULT_GUARD("fdatasync", true, watched(fd));
    return next(fd);
}
int syncfs(int fd) {
    static auto next = real<int (*)(int)>("syncfs");
    FAULT_GUARD("syncfs", true, watched(fd));
    return next(fd);
}
int sync_file_range(int fd, off64_t from, off64_t n, unsigned int flags) {
    static auto next = real<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    FAULT_GUARD("sync_file_range", true, watched(fd));
    return next(fd, from, n, flags);
}
// Marked as not writing, so enospc mode never fails a lock.
int flock(int fd, int op) {
    static auto next = real<int (*)(int, int)>("flock");
    FAULT_GUARD("flock", false, watched(fd));
    return next(fd, op);
}

int rename(const char* from, const char* to) {
    static auto next = real<int (*)(const char*, const char*)>("rename");
    // One number per call, even when both paths are in the folder; moving a file into or out of
    // the folder also counts.
    FAULT_GUARD("rename", true, inDir(from) || inDir(to));
    return next(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    FAULT_GUARD("renameat", true, watchedAt(fromDir, from) || watchedAt(toDir, to));
    return next(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    static auto next = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    FAULT_GUARD("renameat2", true, watchedAt(fromDir, from) || watchedAt(toDir, to));
    return next(fromDir, from, toDir, to, flags);
}
int link(const char* from, const char* to) {
    static auto next = real<int (*)(const char*, const char*)>("link");
    FAULT_GUARD("link", true, inDir(from) || inDir(to));
    return next(from, to);
}
int unlink(const char* path) {
    static auto next = real<int (*)(const char*)>("unlink");
    FAULT_GUARD("unlink", true, inDir(path));
    return next(path);
}
int unlinkat(int dirfd, const char* path, int flags) {
    static auto next = real<int (*)(int, const char*, int)>("unlinkat");
    FAULT_GUARD("unlinkat", true, watchedAt(dirfd, path));
    return next(dirfd, path, flags);
}
int rmdir(const char* path) {
    static auto next = real<int (*)(const char*)>("rmdir");
    FAULT_GUARD("rmdir", true, inDir(path));
    return next(path);
}
// Creating the watched folder itself matches, because inDir accepts the folder's own path.
int mkdir(const char* path, mode_t mode) {
    static auto next = real<int (*)(const char*, mode_t)>("mkdir");
    FAULT_GUARD("mkdir", true, inDir(path));
    return next(path, mode);
}

int stat64(const char* path, struct stat64* st) {
    static auto next = real<int (*)(const char*, struct stat64*)>("stat64");
    FAULT_GUARD("stat", false, inDir(path));
    return next(path, st);
}
int stat(const char* path, struct stat* st) { return stat64(path, reinterpret_cast<struct stat64*>(st)); }
int lstat64(const char* path, struct stat64* st) {
    static auto next = real<int (*)(const char*, struct stat64*)>("lstat64");
    FAULT_GUARD("lstat", false, inDir(path));
    return next(path, st);
}
int lstat(const char* path, struct stat* st) { return lstat64(path, reinterpret_cast<struct stat64*>(st)); }
int fstat64(int fd, struct stat64* st) {
    static auto next = real<int (*)(int, struct stat64*)>("fstat64");
    FAULT_GUARD("fstat", false, watched(fd));
    return next(fd, st);
}
int fstat(int fd, struct stat* st) { return fstat64(fd, reinterpret_cast<struct stat64*>(st)); }
int fstatat64(int dirfd, const char* path, struct stat64* st, int flags) {
    static auto next = real<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    // An empty path targets dirfd itself, as with AT_EMPTY_PATH.
    FAULT_GUARD("fstatat", false, watchedTarget(dirfd, path));
    return next(dirfd, path, st, flags);
}
int fstatat(int dirfd, const char* path, struct stat* st, int flags) {
    return fstatat64(dirfd, path, reinterpret_cast<struct stat64*>(st), flags);
}
int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* st) {
    static auto next = real<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    FAULT_GUARD("statx", false, watchedTarget(dirfd, path));
    return next(dirfd, path, flags, mask, st);
}
int access(const char* path, int how) {
    static auto next = real<int (*)(const char*, int)>("access");
    FAULT_GUARD("access", false, inDir(path));
    return next(path, how);
}
int faccessat(int dirfd, const char* path, int how, int flags) {
    static auto next = real<int (*)(int, const char*, int, int)>("faccessat");
    FAULT_GUARD("faccessat", false, watchedAt(dirfd, path));
    return next(dirfd, path, how, flags);
}

// opendir reports failure with null rather than -1, so the guard is written out by hand.
DIR* opendir(const char* path) {
    static auto next = real<DIR* (*)(const char*)>("opendir");
    if (inDir(path)) {
        if (const int e = fault("opendir", false)) {
            errno = e;
            return nullptr;
        }
    }
    return next(path);
}

}  // extern "C"
