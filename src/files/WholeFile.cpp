// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/WholeFile.h"

#include "files/FileAttributes.h"
#include "files/FileError.h"
#include "files/FileIdentity.h"
#include "files/InPlaceSave.h"
#include "files/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileResult ReadFailure(FileResult::Status status, std::string message, int err, std::string& bytes)
{
    bytes.clear();
    FileResult r = FileResult::With(status);
    r.message = std::move(message);
    r.errorNumber = err;
    return r;
}

std::string WouldBlockText(const std::string& path)
{
    return path + " was not opened: reading it would wait for data that may never come.";
}

} // namespace

FileResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    using Status = FileResult::Status;
    if (path.empty())
        return ReadFailure(Status::NotOpened, FileErrorText(FileErrorCause::BadPath, path), EINVAL, bytes);

    // O_NONBLOCK keeps the open itself from waiting on a FIFO without a
    // writer or on a device, and stays on for the reads: a regular file whose
    // contents are not there yet (the kernel's log) then says so instead of
    // holding the program until they come.
    UniqueFd fd(OpenAtRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return ReadFailure(Status::NotOpened, FileErrorMessage(errno, path), errno, bytes);

    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return ReadFailure(Status::NotOpened, FileErrorMessage(errno, path), errno, bytes);
    if (!S_ISREG(st.st_mode))
        return ReadFailure(Status::NotOpened, FileErrorText(FileErrorCause::AccessDenied, path), EACCES, bytes);

    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return ReadFailure(Status::Failed, std::string(kFileTooLargeText), EFBIG, bytes);
    const auto expected = static_cast<std::size_t>(st.st_size);

    try {
        // Read even when the size is 0: some files (under /proc, for one)
        // report 0 and still have contents. A truly empty file simply ends at
        // once.
        const int err = ReadToEnd(fd.Get(), expected, maxBytes, bytes);
        if (err == EAGAIN) // the document shown stays: nothing was taken in
            return ReadFailure(Status::NotOpened, WouldBlockText(path), err, bytes);
        if (err == EFBIG)
            return ReadFailure(Status::Failed, std::string(kFileTooLargeText), err, bytes);
        if (err == ENOMEM)
            return ReadFailure(Status::Failed, std::string(kFailedToOpenDocumentText), err, bytes);
        if (err != 0)
            return ReadFailure(Status::Failed, FileErrorMessage(err, path), err, bytes);
    } catch (const std::bad_alloc&) {
        return ReadFailure(Status::Failed, std::string(kFailedToOpenDocumentText), ENOMEM, bytes);
    }
    if (bytes.size() < expected)
        return ReadFailure(Status::Failed, std::string(kUnexpectedFileFormatText), 0, bytes);

    FileResult result = FileResult::With(Status::Done);
    // The file as it stands after the last read, so that a writer who
    // added to it while it was read does not count as a later change.
    if (::fstat(fd.Get(), &st) == 0)
        result.stamp = FileStamp::Of(st);
    return result;
}

// ---------------------------------------------------------------------------
// Saving

const FileSystemCalls& FileSystemCalls::System()
{
    static const FileSystemCalls calls{
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](int dirFd, const char* from, const char* to) { return ::renameat(dirFd, from, dirFd, to); },
    };
    return calls;
}

namespace {

// The folder that holds `path`, "." for a bare name.
std::string FolderToOpen(const std::string& path)
{
    std::string folder = FolderOf(path);
    return folder.empty() ? std::string(".") : folder;
}

// Opens a folder for the calls relative to it: for reading where allowed
// (so that it can be synced), else only as a place (a folder the user may
// write to but not list).
int OpenFolder(int base, const std::string& path)
{
    const int fd = OpenAtRetrying(base, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return OpenAtRetrying(base, path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The file a save really writes: the folder that holds it and its name
// there, with every symlink at the end of the path followed, so that a
// linked file keeps its link.
struct Target {
    UniqueFd folder;
    std::string name;
    bool exists = false;
    struct stat st {}; // when it exists
};

// Returns 0 or an errno.
int FindTarget(const std::string& path, Target& t)
{
    constexpr int kMaxLinks = 40; // as the kernel allows when it resolves a path
    t.name = FileNameOf(path);
    if (t.name.empty()) {
        // "folder/": a folder that is there cannot be replaced, and a name
        // that ends in a slash is no file's name.
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? EISDIR : EINVAL;
    }
    t.folder.Reset(OpenFolder(AT_FDCWD, FolderToOpen(path)));
    for (int links = 0;; ++links) {
        if (!t.folder.Valid())
            return errno;
        if (::fstatat(t.folder.Get(), t.name.c_str(), &t.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return errno;
            // A missing file (or a dangling link's target) becomes a new file.
            t.exists = false;
            return 0;
        }
        if (!S_ISLNK(t.st.st_mode)) {
            t.exists = true;
            return 0;
        }
        if (links == kMaxLinks)
            return ELOOP;

        std::string link(static_cast<std::size_t>(std::max<off_t>(t.st.st_size, 0)) + PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(t.folder.Get(), t.name.c_str(), link.data(), link.size());
        if (n < 0)
            return errno;
        link.resize(static_cast<std::size_t>(n));
        if (link.empty())
            return ENOENT;
        const std::string name(FileNameOf(link));
        if (name.empty()) {
            // A link to "folder/": never a file to write.
            return EISDIR;
        }
        t.folder.Reset(OpenFolder(link.front() == '/' ? AT_FDCWD : t.folder.Get(), FolderToOpen(link)));
        t.name = name;
    }
}

// A file whose permission bits grant no write access to anyone is treated
// as read-only even for a user (root) whom the system would let write it.
int WritableByUs(int folder, const std::string& name, const struct stat& st)
{
    if (::faccessat(folder, name.c_str(), W_OK, AT_EACCESS) != 0)
        return errno;
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    return 0;
}

// Creates the hidden temporary file ".<name>.XXXXXX" in the folder.
// Returns the descriptor, or -1 with errno set.
int CreateTemporary(int folder, const std::string& targetName, mode_t mode, std::string& tempName)
{
    std::string name = targetName;
    // Keep the temporary's own name within the file-name limit even when the
    // target's name nearly fills it.
    constexpr std::size_t kDecoration = 1 + 1 + 6; // ".", ".", suffix
    if (name.size() > NAME_MAX - kDecoration)
        name.resize(NAME_MAX - kDecoration);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = "." + name + "." + RandomNameSuffix();
        const int fd = OpenAtRetrying(folder, tempName.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Errors of creating the temporary that say this folder takes no new file
// (not ours to write, no room for one, a name too long), while the file
// itself may still be rewritten.
bool NoTemporaryPossible(int err)
{
    return err == EACCES || err == EPERM || err == ENAMETOOLONG || err == ENOSPC || err == EDQUOT;
}

FileResult SaveFailure(int err, const std::string& path)
{
    FileResult r = FileResult::With(FileResult::Status::Failed);
    r.errorNumber = err > 0 ? err : 0;
    r.message = err > 0 ? FileErrorMessage(err, path) : std::string(kFailedToSaveDocumentText);
    return r;
}

// Removes the temporary file unless it has been renamed into place.
class TemporaryGuard {
public:
    TemporaryGuard(int folder, const std::string& name) : m_folder(folder), m_name(name) {}
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;
    ~TemporaryGuard() { Remove(); }
    void Remove()
    {
        if (m_armed)
            ::unlinkat(m_folder, m_name.c_str(), 0);
        m_armed = false;
    }
    void Disarm() { m_armed = false; }

private:
    int m_folder;
    const std::string& m_name;
    bool m_armed = true;
};

// Opens the existing target to read what it is. Returns the descriptor, or
// -1 with errno set.
int OpenExisting(const Target& t, struct stat& st)
{
    // O_NONBLOCK: whatever took the name since it was looked at (a FIFO)
    // must not hold the save. A file we may write but not read still
    // shows its identity through a descriptor open for writing.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = OpenAtRetrying(t.folder.Get(), t.name.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES)
        fd = OpenAtRetrying(t.folder.Get(), t.name.c_str(), O_WRONLY | kFlags);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EACCES;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

FileResult WriteSafely(const std::string& path, std::string_view bytes, const FileSystemCalls& calls)
{
    if (path.empty())
        return SaveFailure(EINVAL, path);

    Target target;
    if (const int err = FindTarget(path, target))
        return SaveFailure(err, path);
    const int folder = target.folder.Get();

    UniqueFd old;
    struct stat oldStat {};
    if (target.exists) {
        // Renaming over a folder, FIFO or device would replace it with a
        // plain file; a read-only file must not be replaced behind its back.
        if (!S_ISREG(target.st.st_mode))
            return SaveFailure(EACCES, path);
        if (const int err = WritableByUs(folder, target.name, target.st))
            return SaveFailure(err, path);
        // Replacing one name of a file with several would cut it from the
        // others.
        if (target.st.st_nlink > 1)
            return RewriteInPlace(folder, target.name, path, bytes, calls);
        old.Reset(OpenExisting(target, oldStat));
        if (!old.Valid())
            return SaveFailure(errno, path);
        if (oldStat.st_nlink > 1) { // linked meanwhile
            old.Reset();
            return RewriteInPlace(folder, target.name, path, bytes, calls);
        }
    }

    // A new file is created as open() would create it: 0666 less the umask.
    // For an existing one, start private and take its identity below.
    std::string tempName;
    UniqueFd fd(CreateTemporary(folder, target.name, target.exists ? 0600 : 0666, tempName));
    if (!fd.Valid()) {
        const int err = errno;
        if (target.exists && NoTemporaryPossible(err))
            return RewriteInPlace(folder, target.name, path, bytes, calls);
        return SaveFailure(err, path);
    }
    TemporaryGuard guard(folder, tempName);

    if (target.exists && CopyFileAttributes(old.Get(), oldStat, fd.Get()) != 0) {
        // A new file cannot be made to look like the old one (owner, group or
        // an attribute would be lost): keep the old file and rewrite it.
        guard.Remove();
        fd.Reset();
        old.Reset();
        return RewriteInPlace(folder, target.name, path, bytes, calls);
    }
    old.Reset();

    if (const int err = WriteFully(fd.Get(), bytes, calls.write))
        return SaveFailure(err, path);
    if (const int err = SyncRetrying(fd.Get(), calls.fsync))
        return SaveFailure(err, path);
    struct stat written {};
    if (::fstat(fd.Get(), &written) != 0)
        return SaveFailure(errno, path);

    // close() may report a late write error; the descriptor is gone either way.
    if (calls.close(fd.Release()) != 0)
        return SaveFailure(errno, path);

    if (calls.renameat(folder, tempName.c_str(), target.name.c_str()) != 0)
        return SaveFailure(errno, path);
    guard.Disarm();

    // Make the rename itself durable. A folder we may not open for reading
    // (EBADF on a place-only descriptor), or a file system that cannot sync
    // folders, leaves nothing to do; an I/O error here is reported although
    // the new bytes are already in place.
    const int err = SyncRetrying(folder, calls.fsyncDirectory);
    if (err != 0 && err != EBADF && err != EINVAL && err != EROFS && err != ENOTSUP)
        return SaveFailure(err, path);

    FileResult ok = FileResult::With(FileResult::Status::Done);
    ok.stamp = FileStamp::Of(written);
    return ok;
}

} // namespace

FileResult WriteFileSafely(const std::string& path, std::string_view bytes)
{
    return WriteFileSafely(path, bytes, FileSystemCalls::System());
}

FileResult WriteFileSafely(const std::string& path, std::string_view bytes, const FileSystemCalls& calls)
{
    try {
        return WriteSafely(path, bytes, calls);
    } catch (const std::bad_alloc&) {
        return SaveFailure(0, path);
    }
}

bool IsWritableRegularFile(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return WritableByUs(AT_FDCWD, path, st) == 0;
}
