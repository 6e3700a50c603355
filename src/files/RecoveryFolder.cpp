// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecoveryFolder.h"

#include "files/DocumentName.h"
#include "files/FileError.h"
#include "files/PrivateFolder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

constexpr std::string_view kTemporaryTail = "-tmp";
constexpr std::string_view kTooLarge = "it is too large";
// Room kept in a name for what follows the document's name: ".<random>" and
// the ending, and, once kept aside, ".<date>" as well.
constexpr std::size_t kNameRoom = NAME_MAX - 64;

bool EndsWith(std::string_view s, std::string_view end)
{
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when a running program holds the file (it is being written).
bool InUse(int folderFd, const std::string& name)
{
    UniqueFd fd(OpenAtRetrying(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return fd.Valid() && ::flock(fd.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

std::string DateText(std::int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    struct tm local {};
    char text[32] = "";
    if (!::localtime_r(&t, &local) || std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local) == 0)
        return "undated";
    return text;
}

// What a look at one leftover found: nothing to do (it vanished, or a
// running program holds it), a file to offer, or one that cannot be used.
enum class Verdict { Skip, Usable, Unusable };

Verdict Examine(int folderFd, const std::string& name, std::size_t maxTextBytes, ClaimedRecovery& claimed,
                std::string& problem, std::int64_t& modified)
{
    struct stat seen {};
    if (::fstatat(folderFd, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return Verdict::Skip;
    modified = seen.st_mtim.tv_sec;
    if (S_ISLNK(seen.st_mode))
        problem = "it is a link";
    else if (!S_ISREG(seen.st_mode))
        problem = "it is not a plain file";
    else if (seen.st_uid != ::geteuid())
        problem = "it belongs to another user";
    else if (static_cast<std::uint64_t>(seen.st_size) > MaxRecoveryFileBytes(maxTextBytes))
        problem = kTooLarge;
    if (!problem.empty())
        return Verdict::Unusable;

    UniqueFd fd(OpenAtRetrying(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        if (errno == ENOENT)
            return Verdict::Skip;
        problem = "it cannot be read";
        return Verdict::Unusable;
    }
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return Verdict::Skip; // a running program holds it
    // The lock counts only if the name still leads to the file that was
    // locked: a program replacing its file meanwhile holds the new one.
    struct stat opened {};
    struct stat now {};
    if (::fstat(fd.Get(), &opened) != 0 || ::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(opened, now))
        return Verdict::Skip;

    // Claimed from here on, usable or not: the lock stays until it is decided.
    std::string bytes;
    const int err = ReadToEnd(fd.Get(), static_cast<std::size_t>(seen.st_size), MaxRecoveryFileBytes(maxTextBytes),
                              bytes);
    claimed.file = std::move(fd);
    if (err != 0) {
        problem = err == EFBIG ? kTooLarge : "it cannot be read";
        return Verdict::Unusable;
    }
    ParsedRecovery parsed = ParseRecoveryFile(bytes, maxTextBytes);
    if (!parsed.ok) {
        problem = parsed.problem;
        return Verdict::Unusable;
    }
    claimed.name = name;
    claimed.record = std::move(parsed.record);
    return Verdict::Usable;
}

} // namespace

std::string NewRecoveryFileName(std::string_view documentPath)
{
    return std::string(DocumentName(documentPath).substr(0, kNameRoom)) + "." + RandomNameSuffix() +
           std::string(kRecoveryFileSuffix);
}

std::string RecoveryTemporaryName(std::string_view finalName)
{
    return "." + std::string(finalName) + std::string(kTemporaryTail);
}

LeftoverRecoveries ClaimLeftoverRecoveries(std::size_t maxTextBytes)
{
    LeftoverRecoveries found;
    PrivateFolder folder = OpenPrivateFolder(UserFolder::State, kRecoveryFolder, false);
    if (!folder.fd.Valid())
        return found;
    const int folderFd = folder.fd.Get();
    for (const std::string& name : FolderEntries(folderFd)) {
        if (name.front() == '.' && EndsWith(name, kRecoveryTemporarySuffix)) {
            if (!InUse(folderFd, name))
                ::unlinkat(folderFd, name.c_str(), 0);
            continue;
        }
        if (!EndsWith(name, kRecoveryFileSuffix))
            continue;
        ClaimedRecovery claimed;
        std::string problem;
        std::int64_t modified = 0;
        switch (Examine(folderFd, name, maxTextBytes, claimed, problem, modified)) {
        case Verdict::Skip:
            break;
        case Verdict::Usable:
            claimed.path = folder.path + "/" + name;
            found.usable.push_back(std::move(claimed));
            break;
        case Verdict::Unusable: {
            UnusableRecovery bad;
            bad.path = folder.path + "/" + name;
            bad.problem = problem;
            const KeptAside kept = KeepRecoveryAside(folderFd, folder.path, name, modified);
            if (kept.ok)
                bad.keptAt = kept.path;
            found.unusable.push_back(std::move(bad));
            break;
        }
        }
    }
    std::stable_sort(found.usable.begin(), found.usable.end(),
                     [](const ClaimedRecovery& a, const ClaimedRecovery& b) { return a.record.time > b.record.time; });
    found.folder = std::move(folder.fd);
    found.folderPath = std::move(folder.path);
    return found;
}

KeptAside KeepRecoveryAside(int folderFd, const std::string& folderPath, const std::string& name, std::int64_t time)
{
    KeptAside result;
    const PrivateFolder kept = OpenPrivateFolder(UserFolder::State, kKeptRecoveryFolder, true);
    if (!kept.fd.Valid()) {
        result.problem = kept.problem;
        return result;
    }
    std::string_view base(name);
    if (EndsWith(base, kRecoveryFileSuffix))
        base.remove_suffix(kRecoveryFileSuffix.size());
    base = base.substr(0, kNameRoom);
    const std::string dated = std::string(base) + "." + DateText(time);
    // The dated name, or with a random part added should that name be taken.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string keptName =
            dated + (attempt == 0 ? std::string() : "." + RandomNameSuffix()) + std::string(kRecoveryFileSuffix);
        int rc = ::renameat2(folderFd, name.c_str(), kept.fd.Get(), keptName.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && errno == EINVAL) {
            // A file system without that flag: look first, then rename.
            struct stat st {};
            if (::fstatat(kept.fd.Get(), keptName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                continue;
            rc = ::renameat(folderFd, name.c_str(), kept.fd.Get(), keptName.c_str());
        }
        if (rc == 0) {
            SyncRetrying(kept.fd.Get());
            SyncRetrying(folderFd);
            result.ok = true;
            result.path = kept.path + "/" + keptName;
            return result;
        }
        if (errno != EEXIST) {
            result.problem = FileErrorMessage(errno, folderPath + "/" + name);
            return result;
        }
    }
    result.problem = FileErrorMessage(EEXIST, kept.path);
    return result;
}
