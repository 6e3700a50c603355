// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>

// EINTR means a signal came before the open finished, so the call is repeated; any other failure
// returns -1 with errno left for the caller.
int OpenAtRetrying(int dirFd, const char* name, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::openat(dirFd, name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int ReadToEnd(int fd, std::size_t expected, std::size_t maxBytes, std::string& out)
{
    // The extra byte lets a file that is larger than expected show up in the first pass: with
    // expected 100 and maxBytes 1000, the buffer starts at 101 bytes, and filling all 101 means
    // there is more to read.
    out.resize(std::min(expected, maxBytes) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == out.size()) {
            // The buffer never grows past maxBytes + 1, so a full buffer holding more than
            // maxBytes bytes means the file is over the limit.
            if (filled > maxBytes)
                return EFBIG;
            // Doubles and adds 4096, capped at maxBytes + 1: from 101 with maxBytes 1000, 101 * 2
            // + 4096 = 4298 is capped to 1001.
            out.resize(std::min(out.size() * 2 + 4096, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, out.data() + filled, out.size() - filled);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // errno is saved first so that the resize cannot change it before it is returned.
            const int err = errno;
            out.resize(filled);
            return err;
        }
        // A read of 0 bytes is the end of the file.
        if (n == 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    out.resize(filled);
    return 0;
}

int WriteFully(int fd, std::string_view bytes, const WriteCall& write)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A zero-byte write gives no errno; returning kWriteMadeNoProgress ends a loop that would
        // otherwise never advance.
        if (n == 0)
            return kWriteMadeNoProgress;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int WriteFully(int fd, std::string_view bytes)
{
    return WriteFully(fd, bytes, [](int f, const void* data, std::size_t size) { return ::write(f, data, size); });
}

int SyncRetrying(int fd, const std::function<int(int)>& fsync)
{
    int rc;
    do {
        rc = fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // errno is read straight after the failed call, before anything else can change it.
    return rc == 0 ? 0 : errno;
}

int SyncRetrying(int fd)
{
    return SyncRetrying(fd, [](int f) { return ::fsync(f); });
}

std::string RandomNameSuffix()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Raised on each fallback, so two names made by one process in the same second still differ.
    static unsigned counter = 0;
    unsigned char raw[6];
    // With GRND_NONBLOCK, getrandom fails instead of waiting when it has no random bytes ready; a
    // failed or short read takes the fallback.
    if (::getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
        // Without random bytes, a mix of the time, the process and a counter
        // still gives distinct names.
        std::uint64_t v = static_cast<std::uint64_t>(::time(nullptr)) * 2654435761u
            ^ (static_cast<std::uint64_t>(::getpid()) << 20) ^ ++counter * 40503u;
        // Each byte takes the low 8 bits of v, then v is rotated by 8 bits and multiplied so that
        // the next byte differs.
        for (auto& b : raw) {
            b = static_cast<unsigned char>(v);
            v = (v >> 8) | (v << 56);
            v *= 6364136223846793005u;
        }
    }
    std::string s;
    for (unsigned char b : raw)
        s += kAlphabet[b % (sizeof kAlphabet - 1)];
    return s;
}
