// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A preloaded library that makes chosen file calls fail, for the save tests.
//
// It acts only on what the environment names, so that a process it is
// loaded into behaves normally everywhere else:
//   VORLISK_FAULT_DIR    the folder whose files are affected (required)
//   VORLISK_FAULT_CALL   write | fsync | fsyncdir | close | rename | create |
//                        truncate | read | slowwrite
//   VORLISK_FAULT_ERRNO  the error number the call reports
//   VORLISK_FAULT_AFTER  for write: how many bytes in all still go through
//                        before writes fail (a disk that fills up mid-file)
//   VORLISK_FAULT_COUNT  how many times the fault fires before the call
//                        works again (unset: every time)
// "slowwrite" injects no failure: writes into the folder take at most 4 KiB
// and a fifth of a millisecond each, so that a kill lands inside a write.
// "read" stands for a file whose contents are not there yet: a read of a
// descriptor in non-blocking mode fails with EAGAIN, and a read in blocking
// mode waits for ever (as the kernel's log does), so a test sees a hang.
// The settings are read on every call, so a process may unset them to let
// its next save run without the fault. Each injected failure is reported on
// standard error as "vorlisk-fault: <call>" so a test can see that it fired.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace {

template <typename F>
F Next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using ReadFn = ssize_t (*)(int, void*, size_t);
using IntFn = int (*)(int);
using TruncateFn = int (*)(int, off_t);
using RenameFn = int (*)(const char*, const char*);
using RenameAtFn = int (*)(int, const char*, int, const char*);
using RenameAt2Fn = int (*)(int, const char*, int, const char*, unsigned);
using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);

WriteFn RealWrite() { static WriteFn f = Next<WriteFn>("write"); return f; }

// Faults fired so far (for VORLISK_FAULT_COUNT).
int g_fired = 0;

bool Armed(const char* call)
{
    const char* dir = std::getenv("VORLISK_FAULT_DIR");
    const char* which = std::getenv("VORLISK_FAULT_CALL");
    if (!(dir && *dir && which && std::strcmp(which, call) == 0))
        return false;
    const char* count = std::getenv("VORLISK_FAULT_COUNT");
    return !count || g_fired < std::atoi(count);
}

int InjectedErrno()
{
    const char* e = std::getenv("VORLISK_FAULT_ERRNO");
    return e ? std::atoi(e) : EIO;
}

void Report(const char* call)
{
    ++g_fired;
    std::string line = std::string("vorlisk-fault: ") + call + "\n";
    RealWrite()(2, line.data(), line.size());
}

// The path a descriptor stands for.
std::string FdPath(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char buf[4096];
    const ssize_t n = ::readlink(link, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// True for a file directly or indirectly inside the chosen folder.
bool InsideFolder(const std::string& path)
{
    const std::string dir = std::getenv("VORLISK_FAULT_DIR");
    return path.size() > dir.size() + 1 && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

bool IsFolder(const std::string& path) { return path == std::getenv("VORLISK_FAULT_DIR"); }

// The path `name` stands for relative to the folder open at `dirFd`.
std::string AtPath(int dirFd, const char* name)
{
    if (name[0] == '/')
        return name;
    std::string base;
    if (dirFd == AT_FDCWD) {
        char cwd[4096];
        base = ::getcwd(cwd, sizeof cwd) ? cwd : "";
    } else {
        base = FdPath(dirFd);
    }
    return base + "/" + name;
}

// Bytes written into the folder's files so far (for VORLISK_FAULT_AFTER).
size_t g_written = 0;

} // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size)
{
    const int saved = errno;
    if (Armed("write") && InsideFolder(FdPath(fd))) {
        const char* after = std::getenv("VORLISK_FAULT_AFTER");
        const size_t allowed = after ? std::strtoull(after, nullptr, 10) : 0;
        if (g_written < allowed) {
            // Let part of it through, as a filling disk does.
            const size_t room = allowed - g_written;
            const ssize_t n = RealWrite()(fd, data, size < room ? size : room);
            if (n > 0)
                g_written += static_cast<size_t>(n);
            return n;
        }
        Report("write");
        errno = InjectedErrno();
        return -1;
    }
    if (Armed("slowwrite") && InsideFolder(FdPath(fd))) {
        ::usleep(200);
        errno = saved;
        return RealWrite()(fd, data, size < 4096 ? size : 4096);
    }
    errno = saved;
    return RealWrite()(fd, data, size);
}

int fsync(int fd)
{
    static IntFn real = Next<IntFn>("fsync");
    const std::string path = FdPath(fd);
    if ((Armed("fsync") && InsideFolder(path)) || (Armed("fsyncdir") && IsFolder(path))) {
        Report(Armed("fsync") ? "fsync" : "fsyncdir");
        errno = InjectedErrno();
        return -1;
    }
    return real(fd);
}

int close(int fd)
{
    static IntFn real = Next<IntFn>("close");
    if (Armed("close") && InsideFolder(FdPath(fd))) {
        // As on Linux: the descriptor is gone even though an error is reported.
        real(fd);
        Report("close");
        errno = InjectedErrno();
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static RenameFn real = Next<RenameFn>("rename");
    if (Armed("rename") && InsideFolder(to)) {
        Report("rename");
        errno = InjectedErrno();
        return -1;
    }
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static RenameAtFn real = Next<RenameAtFn>("renameat");
    if (Armed("rename") && InsideFolder(AtPath(toDir, to))) {
        Report("rename");
        errno = InjectedErrno();
        return -1;
    }
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    static RenameAt2Fn real = Next<RenameAt2Fn>("renameat2");
    if (Armed("rename") && InsideFolder(AtPath(toDir, to))) {
        Report("rename");
        errno = InjectedErrno();
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}

int ftruncate(int fd, off_t length)
{
    static TruncateFn real = Next<TruncateFn>("ftruncate");
    if (Armed("truncate") && InsideFolder(FdPath(fd))) {
        Report("truncate");
        errno = InjectedErrno();
        return -1;
    }
    return real(fd, length);
}

int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

ssize_t read(int fd, void* data, size_t size)
{
    static ReadFn real = Next<ReadFn>("read");
    if (Armed("read") && InsideFolder(FdPath(fd))) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && (flags & O_NONBLOCK)) {
            Report("read");
            errno = EAGAIN;
            return -1;
        }
        Report("read (blocking: waits for ever)");
        for (;;)
            ::pause();
    }
    return real(fd, data, size);
}

static int OpenWithFault(const char* name, const char* path, int flags, mode_t mode)
{
    if ((flags & O_CREAT) && Armed("create") && InsideFolder(path)) {
        Report("create");
        errno = InjectedErrno();
        return -1;
    }
    static OpenFn realOpen = Next<OpenFn>("open");
    static OpenFn realOpen64 = Next<OpenFn>("open64");
    return (std::strcmp(name, "open") == 0 ? realOpen : realOpen64)(path, flags, mode);
}

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    return OpenWithFault("open", path, flags, mode);
}

static int OpenAtWithFault(const char* name, int dirFd, const char* path, int flags, mode_t mode)
{
    if ((flags & O_CREAT) && Armed("create") && InsideFolder(AtPath(dirFd, path))) {
        Report("create");
        errno = InjectedErrno();
        return -1;
    }
    static OpenAtFn realOpenAt = Next<OpenAtFn>("openat");
    static OpenAtFn realOpenAt64 = Next<OpenAtFn>("openat64");
    return (std::strcmp(name, "openat") == 0 ? realOpenAt : realOpenAt64)(dirFd, path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    return OpenAtWithFault("openat", dirFd, path, flags, mode);
}

int openat64(int dirFd, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    return OpenAtWithFault("openat64", dirFd, path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = static_cast<mode_t>(va_arg(ap, int));
        va_end(ap);
    }
    return OpenWithFault("open64", path, flags, mode);
}

} // extern "C"
