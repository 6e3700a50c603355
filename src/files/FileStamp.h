// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file looked like when the program last read or wrote it: which
// file it is (device and inode) and the state of its contents (size and
// modification time to the nanosecond). One stat() tells whether another
// program has written it since, without reading it.

#include <cstdint>
#include <string>
#include <sys/stat.h>

struct FileStamp {
    bool valid = false;  // false: no file was stamped (or stat failed)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::int64_t mtimeNanoseconds = 0;

    static FileStamp Of(const struct stat& st);
    // Follows symlinks; invalid when the path cannot be stat'ed or is not a
    // regular file (a folder or FIFO that took the file's name is no later
    // state of the file, and saving refuses it anyway).
    static FileStamp OfPath(const std::string& path);

    bool operator==(const FileStamp&) const = default;
};
