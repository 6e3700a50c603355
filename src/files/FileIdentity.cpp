// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileIdentity.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
} // namespace

RealPathResult RealPath(const std::string& path)
{
    RealPathResult result;
    if (path.empty()) {
        result.error = EINVAL;
        return result;
    }
    // realpath with no buffer of ours allocates what the result needs; it
    // never treats ".." as text, so ".." after a folder link goes up from
    // where the link leads.
    const std::unique_ptr<char, FreeDeleter> real(::realpath(path.c_str(), nullptr));
    if (!real) {
        result.error = errno != 0 ? errno : ENOENT;
        return result;
    }
    result.path = real.get();
    return result;
}

std::string AbsolutePath(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    std::string folder = CurrentDirectory();
    if (folder.empty())
        return path;
    if (folder.back() != '/')
        folder += '/';
    return folder + path;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string CurrentDirectory()
{
    const std::unique_ptr<char, FreeDeleter> folder(::getcwd(nullptr, 0));
    return folder ? std::string(folder.get()) : std::string();
}

bool ChangeToFolderOf(const std::string& path)
{
    const std::string folder = FolderOf(path);
    if (folder.empty())
        return true; // a bare name lies in the working folder already
    return ::chdir(folder.c_str()) == 0;
}

std::string_view FileNameOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string(slash == 0 ? std::string_view("/") : path.substr(0, slash));
}
