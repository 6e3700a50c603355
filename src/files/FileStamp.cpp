// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileStamp.h"

FileStamp FileStamp::Of(const struct stat& st)
{
    FileStamp s;
    // A default stamp has valid false, so under operator== it never equals the stamp of a real
    // file.
    s.valid = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeSeconds = st.st_mtim.tv_sec;
    s.mtimeNanoseconds = st.st_mtim.tv_nsec;
    return s;
}

FileStamp FileStamp::OfPath(const std::string& path)
{
    struct stat st {};
    // stat follows links. An empty path returns the invalid default without a system call.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return Of(st);
}
