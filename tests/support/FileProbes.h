// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A file's mode and bytes, read with plain calls: the tests look at files
// independently of the code under test.

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

// The permission bits of the entry itself (a link is not followed, so a link
// put where a private file belongs never passes for it); 0 when it is missing.
inline mode_t EntryModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
