// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading a whole file into memory and writing one back safely.
//
// The file is the bytes byte for byte: nothing is added, removed or
// converted on the way in or out. Paths are bytes as the system hands them
// over; every message shows the path exactly as the caller passed it.

#include "files/FileResult.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

// Reads the whole file at `path` (symlinks are followed) into `bytes`.
// Refuses anything that is not a regular file (folder, FIFO, device, socket)
// without blocking on it (NotOpened: nothing was read), any file above
// `maxBytes`, whether it was that large when opened or grew past the limit
// while being read (Failed), and a file whose reading would wait for data
// that may never come (the kernel's log, for one: NotOpened): reading never
// blocks where the file system lets it say so. `bytes` is empty unless the
// read is Done; the stamp is the file as it was read.
FileResult ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// The low-level calls a save goes through, replaceable so that tests can make
// any of them fail. Each behaves like the system call of the same name:
// returns -1 and sets errno on failure. `close` must release the descriptor
// even when it reports a failure (as the system call does on Linux).
//
// The whole-program fault tests make calls fail with a preloaded library
// instead; this table stays for what that cannot do: in-process tests of the
// Qt-free library, run under the sanitizers like the rest, that interrupt
// and shorten single writes and see the order of the calls.
struct FileSystemCalls {
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;           // the freshly written file
    std::function<int(int fd)> fsyncDirectory;  // the folder, after the rename
    std::function<int(int fd)> close;
    // Both names are in the folder open at `dirFd`.
    std::function<int(int dirFd, const char* from, const char* to)> renameat;

    // The real system calls.
    static const FileSystemCalls& System();
};

// Replaces the file at `path` with `bytes` so that, whatever goes wrong, the
// file holds either its old contents or the new ones, never a mix, and keeps
// everything else that makes it the same file.
//
// Usually the bytes go to a hidden temporary file in the target's folder,
// which gets the target's owner, group, mode and extended attributes (its
// ACL among them), is synced, closed and renamed over the target; then the
// folder is synced. Where that would lose something (the file has more than
// one name, its owner, group or an attribute cannot be given to a new file,
// or no temporary file can be made in the folder), the file is rewritten in
// place instead: its old bytes first go to a recovery copy in the user's
// state folder (see RecoveryCopy.h) and stay in memory; the file is then
// written from its start, cut to the new length and synced; if any of that
// fails the old bytes are written back. When not even the recovery copy can
// be made, nothing is written and the message says why.
//
// A symlink is followed, so the link stays a link to the rewritten file.
// Every step works relative to the target's folder, so paths close to the
// system's length limit work. A new file gets mode 0666 less the umask.
// Folders, devices, FIFOs and read-only files are refused with
// "Access to %1 was denied.". On failure no temporary file is left and the
// old file holds its old bytes (except when only the final folder sync
// fails: the new bytes are then in place but the failure is still reported;
// and when the old bytes of an in-place rewrite could not be written back:
// the message then names the recovery copy that holds them). The result is
// Done (with the stamp of the file as written) or Failed.
FileResult WriteFileSafely(const std::string& path, std::string_view bytes);
FileResult WriteFileSafely(const std::string& path, std::string_view bytes, const FileSystemCalls& calls);

// True when `path` (following symlinks) is an existing regular file that we
// may write and whose permission bits are not all read-only. When this is
// false, Save has to ask for a name as Save As does.
bool IsWritableRegularFile(const std::string& path);
