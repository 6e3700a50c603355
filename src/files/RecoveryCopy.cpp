// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecoveryCopy.h"

#include "files/FileError.h"
#include "files/PrivateFolder.h"

#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

constexpr std::string_view kFolder = "vorlisk";
constexpr std::string_view kUnfinishedSuffix = ".unfinished";

bool EndsWith(std::string_view s, std::string_view end)
{
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// "<file name>.<local date and time>.<random>.before-save", within the
// file-name limit however long the file's name is.
std::string FinalName(std::string_view fileName)
{
    // The stamp stays empty when the local time cannot be had, and the name then has an empty date
    // part.
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    struct tm local {};
    if (::localtime_r(&now, &local))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string tail = std::string(".") + stamp + "." + RandomNameSuffix() + std::string(kRecoveryCopySuffix);
    // Room for the hidden form: "." in front and kUnfinishedSuffix behind.
    const std::size_t room = NAME_MAX - tail.size() - 1 - kUnfinishedSuffix.size();
    return std::string(fileName.substr(0, room)) + tail;
}

std::string HiddenName(const std::string& finalName) { return "." + finalName + std::string(kUnfinishedSuffix); }

// True when a running save holds the copy.
bool InUse(int folderFd, const std::string& name)
{
    UniqueFd fd(OpenAtRetrying(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // A shared lock that would block means another descriptor holds the exclusive lock Make takes.
    // A file that cannot be opened, or a lock that succeeds, counts as not in use; the lock taken
    // here ends when fd closes.
    return fd.Valid() && ::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

} // namespace

bool RecoveryCopy::Make(std::string_view fileName, std::string_view oldBytes)
{
    PrivateFolder folder = OpenPrivateFolder(UserFolder::State, kFolder, true);
    if (!folder.fd.Valid()) {
        m_problem = folder.problem;
        return false;
    }
    const std::string finalName = FinalName(fileName);
    const std::string hidden = HiddenName(finalName);
    UniqueFd file(CreatePrivateFile(folder.fd.Get(), hidden));
    if (!file.Valid()) {
        m_problem = FileErrorMessage(errno, folder.path);
        return false;
    }
    // Removes the hidden file and turns a positive errno into a message; kWriteMadeNoProgress has
    // no errno, so it gets the general text.
    const auto fail = [&](int err) {
        ::unlinkat(folder.fd.Get(), hidden.c_str(), 0);
        m_problem = err > 0 ? FileErrorMessage(err, folder.path + "/" + hidden)
                            : std::string(kFailedToSaveDocumentText);
        return false;
    };
    // The lock is taken before any byte is written, so LeftoverRecoveryCopies in another program
    // treats the copy as in use and neither deletes nor lists it.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return fail(errno);
    if (const int err = WriteFully(file.Get(), oldBytes))
        return fail(err);
    if (const int err = SyncRetrying(file.Get()))
        return fail(err);
    // Whole and on disk: now it may carry its final name (never over another).
    int renamed = ::renameat2(folder.fd.Get(), hidden.c_str(), folder.fd.Get(), finalName.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && errno == EINVAL) // a file system without that flag; the random part avoids clashes
        renamed = ::renameat(folder.fd.Get(), hidden.c_str(), folder.fd.Get(), finalName.c_str());
    if (renamed != 0)
        return fail(errno);
    // The name itself must survive a power cut before the file is touched.
    const int err = SyncRetrying(folder.fd.Get());
    // EINVAL and EROFS from syncing the folder are let pass; any other error removes the copy
    // under its final name and fails.
    if (err != 0 && err != EINVAL && err != EROFS) {
        ::unlinkat(folder.fd.Get(), finalName.c_str(), 0);
        m_problem = FileErrorMessage(err, folder.path);
        return false;
    }
    // The folder and the locked file stay open until Remove. folder.path is still read below,
    // because only the descriptor has been moved out.
    m_folder = std::move(folder.fd);
    m_file = std::move(file);
    m_name = finalName;
    m_path = folder.path + "/" + finalName;
    return true;
}

void RecoveryCopy::Remove()
{
    // The copy is unlinked before m_file closes, so it is never seen unlocked under its name.
    if (m_folder.Valid() && !m_name.empty())
        ::unlinkat(m_folder.Get(), m_name.c_str(), 0);
    m_file.Reset();
    m_folder.Reset();
    m_name.clear();
    m_path.clear();
}

std::vector<std::string> LeftoverRecoveryCopies()
{
    std::vector<std::string> found;
    const PrivateFolder folder = OpenPrivateFolder(UserFolder::State, kFolder, false);
    if (!folder.fd.Valid())
        return found;
    for (const std::string& name : FolderEntries(folder.fd.Get())) {
        // FolderEntries leaves out "." and "..", so names are never empty and front() is defined.
        if (name.front() == '.' && EndsWith(name, kUnfinishedSuffix)) {
            // A hidden copy that nobody locks was never renamed, so the save it belonged to had
            // not touched the file yet; it is deleted.
            if (!InUse(folder.fd.Get(), name))
                ::unlinkat(folder.fd.Get(), name.c_str(), 0);
        } else if (EndsWith(name, kRecoveryCopySuffix) && !InUse(folder.fd.Get(), name)) {
            // The list is in name order, because FolderEntries sorts the names and each path has
            // the same folder in front.
            found.push_back(folder.path + "/" + name);
        }
    }
    return found;
}
