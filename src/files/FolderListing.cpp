// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/FolderListing.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder)
{
    // The deleter closes the stream on every return path.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    // readdir returns null both at the end and on an error, so only errno tells them apart. It is
    // reset after each entry because a failed fstatat sets it.
    errno = 0;
    while (const dirent* d = ::readdir(dir.get())) {
        const std::string name = d->d_name;
        if (name == "." || name == "..")
            continue;
        // When neither fstatat works, the entry keeps its defaults: not a folder, size 0, time 0.
        FolderEntry entry;
        entry.name = name;
        struct stat st {};
        // A link shows what it points to; a dangling link is still listed.
        if (::fstatat(::dirfd(dir.get()), d->d_name, &st, 0) == 0
            || ::fstatat(::dirfd(dir.get()), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.isFolder = S_ISDIR(st.st_mode);
            entry.size = static_cast<std::uint64_t>(st.st_size);
            entry.modified = st.st_mtime;
        }
        entries.push_back(std::move(entry));
        errno = 0;
    }
    if (errno != 0)
        return std::nullopt;
    return entries;
}

std::optional<std::string> RealFolder(const std::string& folder)
{
    // IsFolder stats the resolved path, so a link to a file, or a path that cannot be resolved,
    // gives nothing.
    std::unique_ptr<char, void (*)(void*)> real(::realpath(folder.c_str(), nullptr), &std::free);
    if (!real || !IsFolder(real.get()))
        return std::nullopt;
    return std::string(real.get());
}

std::string ParentFolder(const std::string& folder)
{
    // A trailing slash counts as the last one: "/a/" gives "/a".
    const std::string::size_type slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return folder.substr(0, slash);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    // An empty folder yields the bare name, and "/x/" plus "y" yields "/x/y".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    // lstat does not follow a link, so a link whose target is gone still counts as existing.
    return ::lstat(path.c_str(), &st) == 0;
}
