// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PrivateFolder.h"

#include "files/FileError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string AbsoluteEnv(const char* name)
{
    const char* value = std::getenv(name);
    // An unset or relative value counts as empty, so callers fall back to the next source.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = AbsoluteEnv("HOME");
    if (!home.empty())
        return home;
    // Without a usable HOME, the password entry of the effective user gives the home folder; an
    // entry that does not fit the 4096-byte buffer makes getpwuid_r fail, and the result is then
    // empty.
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string UnderHome(const char* relative)
{
    const std::string home = HomeFolder();
    // An unknown home stays empty rather than yielding a path like "/.cache" at the root.
    return home.empty() ? std::string() : home + relative;
}

// The runtime folder counts only when it is a folder of this user's own.
bool UsableRuntimeFolder(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a folder owned by this user also counts.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// mkdir -p with mode 0700 for the folders it makes. Returns 0 or an errno,
// with `failed` the folder that could not be made (or, for ENOTDIR, the
// file that stands where a folder should).
int MakeFolders(const std::string& path, std::string& failed)
{
    std::size_t previous = 0;
    // Each '/' after the first character, and the end of the path, ends a prefix to make: for
    // "/home/u/.local/state" it tries "/home", "/home/u", "/home/u/.local" and then the whole
    // path. Folders that already exist give EEXIST and are passed over.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string prefix = path.substr(0, at);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            // ENOTDIR means a part of the prefix is not a folder, and that part is the previous
            // prefix: for "/a/f/b" with f a file, mkdir "/a/f" gives EEXIST, then "/a/f/b" gives
            // ENOTDIR, and failed becomes "/a/f".
            failed = err == ENOTDIR && previous > 0 ? path.substr(0, previous) : prefix;
            return err;
        }
        previous = at;
    }
    return 0;
}

PrivateFolder Failure(std::string path, int err, std::string problem)
{
    PrivateFolder f;
    f.path = std::move(path);
    f.error = err;
    f.problem = std::move(problem);
    return f;
}

PrivateFolder FailureFromErrno(std::string path, int err)
{
    // ENOTDIR comes from something that is not a folder and ELOOP from O_NOFOLLOW meeting a link;
    // both are reported as "not a folder".
    if (err == ENOTDIR || err == ELOOP)
        return Failure(path, err, path + " is not a folder.");
    std::string problem = FileErrorMessage(err, path);
    return Failure(std::move(path), err, std::move(problem));
}

} // namespace

std::string UserFolderPath(UserFolder base)
{
    if (base == UserFolder::State) {
        const std::string state = AbsoluteEnv("XDG_STATE_HOME");
        return state.empty() ? UnderHome("/.local/state") : state;
    }
    const std::string runtime = AbsoluteEnv("XDG_RUNTIME_DIR");
    if (UsableRuntimeFolder(runtime))
        return runtime;
    const std::string cache = AbsoluteEnv("XDG_CACHE_HOME");
    return cache.empty() ? UnderHome("/.cache") : cache;
}

PrivateFolder OpenPrivateFolder(UserFolder base, std::string_view relative, bool create)
{
    std::string path = UserFolderPath(base);
    if (path.empty())
        return Failure("", ENOENT, "No folder for Vorlisk's own files is known: HOME is not set.");
    // Only the base folder is made by path; the parts below it are made relative to the open
    // descriptor.
    if (create) {
        std::string failed;
        if (const int err = MakeFolders(path, failed))
            return FailureFromErrno(failed, err);
    }
    // The base folder may be a link (a home folder moved to another disk);
    // the program's own folders below it may not.
    UniqueFd fd(OpenAtRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid())
        return FailureFromErrno(path, errno);

    // Each part is made and opened relative to the previous folder's descriptor, so no part is
    // looked up by path again after it was checked; empty parts from doubled or trailing slashes
    // are skipped.
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string part(relative.substr(0, slash));
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        if (part.empty())
            continue;
        path += "/" + part;
        // EEXIST is accepted: a folder that is already there is still checked below for its owner
        // and mode.
        if (create && ::mkdirat(fd.Get(), part.c_str(), 0700) != 0 && errno != EEXIST)
            return FailureFromErrno(path, errno);
        // O_NOFOLLOW makes a link at this level fail with ELOOP.
        UniqueFd next(OpenAtRetrying(fd.Get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.Valid())
            return FailureFromErrno(path, errno);
        struct stat st {};
        if (::fstat(next.Get(), &st) != 0)
            return FailureFromErrno(path, errno);
        if (st.st_uid != ::geteuid())
            return Failure(path, EPERM, path + " belongs to another user.");
        // A folder the user made with wider permissions is closed again:
        // what goes in it is nobody else's business.
        if ((st.st_mode & 077) != 0 && ::fchmod(next.Get(), st.st_mode & 0700) != 0)
            return FailureFromErrno(path, errno);
        // The move closes the previous folder's descriptor.
        fd = std::move(next);
    }
    PrivateFolder folder;
    folder.fd = std::move(fd);
    folder.path = std::move(path);
    return folder;
}

int CreatePrivateFile(int folderFd, const std::string& name)
{
    // With O_CREAT and O_EXCL, any existing entry of that name, a link included, makes the call
    // fail with EEXIST.
    return OpenAtRetrying(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::vector<std::string> FolderEntries(int folderFd)
{
    std::vector<std::string> names;
    // fdopendir takes the descriptor over; give it its own.
    const int own = OpenAtRetrying(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return names;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return names;
    }
    // readdir returns null both at the end and on an error; either one ends the list.
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveEntriesOlderThan(int folderFd, std::time_t maxAgeSeconds, std::time_t now)
{
    for (const std::string& name : FolderEntries(folderFd)) {
        struct stat st {};
        // Entries that vanished or cannot be examined are passed over, and one exactly
        // maxAgeSeconds old stays: with now 1000 and a limit of 100, an mtime of 900 stays and 899
        // goes.
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || now - st.st_mtime <= maxAgeSeconds)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // Only one level is emptied, and flag 0 removes files and links but not folders; the
            // folder itself goes only if that left it empty, since AT_REMOVEDIR fails otherwise.
            UniqueFd sub(OpenAtRetrying(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!sub.Valid())
                continue;
            for (const std::string& inner : FolderEntries(sub.Get()))
                ::unlinkat(sub.Get(), inner.c_str(), 0);
            ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folderFd, name.c_str(), 0);
        }
    }
}
