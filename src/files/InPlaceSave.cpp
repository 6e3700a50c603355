// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/InPlaceSave.h"

#include "files/FileError.h"
#include "files/PosixFile.h"
#include "files/RecoveryCopy.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far above any document; keeps a wrong file of many gigabytes from being read
// into memory for its recovery copy.
constexpr std::size_t kMaxOldBytes = std::size_t{256} * 1024 * 1024;

FileResult Failure(std::string message, int err)
{
    FileResult r = FileResult::With(FileResult::Status::Failed);
    r.message = std::move(message);
    r.errorNumber = err > 0 ? err : 0;
    return r;
}

std::string CauseText(int err, const std::string& path)
{
    return err > 0 ? FileErrorMessage(err, path) : std::string(kFailedToSaveDocumentText);
}

// The whole file from its start. Returns 0 or an errno.
int ReadWhole(int fd, std::string& out)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > kMaxOldBytes)
        return EFBIG;
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    return ReadToEnd(fd, static_cast<std::size_t>(st.st_size), kMaxOldBytes, out);
}

// The file becomes exactly `bytes`, on disk. Returns 0, an errno or
// kWriteMadeNoProgress.
int Rewrite(int fd, std::string_view bytes, const FileSystemCalls& calls)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return errno;
    if (const int err = WriteFully(fd, bytes, calls.write))
        return err;
    int rc;
    do {
        rc = ::ftruncate(fd, static_cast<off_t>(bytes.size()));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return errno;
    return SyncRetrying(fd, calls.fsync);
}

} // namespace

FileResult RewriteInPlace(int folder, const std::string& name, const std::string& path, std::string_view bytes,
                          const FileSystemCalls& calls)
{
    const auto failed = [&path](int err) { return Failure(FileErrorMessage(err, path), err); };
    UniqueFd fd(OpenAtRetrying(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid())
        return failed(errno);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode))
        return failed(EACCES);
    // The open must not wait; the writes may.
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failed(errno);

    std::string old;
    if (const int err = ReadWhole(fd.Get(), old))
        return failed(err);

    RecoveryCopy copy;
    if (!copy.Make(name, old))
        return Failure(path + " was not saved: it has to be rewritten in place, and no recovery copy of its "
                              "old contents could be made first. " +
                           copy.Problem() + " The file is unchanged.",
                       0);

    const int err = Rewrite(fd.Get(), bytes, calls);
    if (err == 0) {
        FileResult ok = FileResult::With(FileResult::Status::Done);
        if (::fstat(fd.Get(), &st) == 0)
            ok.stamp = FileStamp::Of(st);
        copy.Remove();
        return ok;
    }
    if (Rewrite(fd.Get(), old, calls) == 0) {
        copy.Remove();
        return Failure(CauseText(err, path), err);
    }
    // The recovery copy is now the only whole form of the old file: keep it
    // and say where it is.
    return Failure(CauseText(err, path) + " Its old contents could not be put back; they are kept in " +
                       copy.Path() + ".",
                   err);
}
