// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pieces shared by everything that works on files with the system
// calls directly: a descriptor that closes itself, and the retrying loops
// around open, read, write and fsync.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>

// Owns one file descriptor and closes it on the way out.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_fd = other.Release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { Reset(); }

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    // Gives up ownership without closing.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// openat() again while it is interrupted by a signal.
int OpenAtRetrying(int dirFd, const char* name, int flags, mode_t mode = 0);

// Reads from the descriptor's position to the end of the file into `out`,
// through short and interrupted reads. `expected` is the size the file is
// thought to have (its fstat size): the buffer starts that large, plus one
// byte, so that a file that grew meanwhile is noticed without a second pass,
// and grows as needed. Returns 0; the errno of a failed read (EAGAIN from a
// non-blocking descriptor whose data is not there yet), `out` then holding
// what came before it; or EFBIG when the file holds more than `maxBytes`,
// `out` then holding its first maxBytes + 1 bytes.
int ReadToEnd(int fd, std::size_t expected, std::size_t maxBytes, std::string& out);

// A write() that may be replaced (tests make it fail).
using WriteCall = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// What WriteFully returns when a write neither progressed nor said why.
inline constexpr int kWriteMadeNoProgress = -1;

// Writes all of `bytes` at the descriptor's position, through short and
// interrupted writes. Returns 0, the errno of the failed write, or
// kWriteMadeNoProgress.
int WriteFully(int fd, std::string_view bytes, const WriteCall& write);
int WriteFully(int fd, std::string_view bytes);

// fsync() again while it is interrupted. Returns 0 or the errno.
int SyncRetrying(int fd, const std::function<int(int)>& fsync);
int SyncRetrying(int fd);

// Six letters and digits for a file name that must not exist yet (the
// exclusive create settles any clash).
std::string RandomNameSuffix();
