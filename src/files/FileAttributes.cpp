// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileAttributes.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The attribute names of an open file. Returns 0 or an errno; a file
// system without attributes has none.
int AttributeNames(int fd, std::vector<std::string>& names)
{
    // Cleared first, so the caller's vector holds only this file's names, even after an early
    // error return.
    names.clear();
    std::string buffer;
    for (;;) {
        // A call with no buffer asks only for the size needed. The list can grow between this call
        // and the next, and then the second call fails with ERANGE and the loop asks again.
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        if (size == 0)
            return 0;
        buffer.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        if (got < 0)
            return errno;
        buffer.resize(static_cast<std::size_t>(got));
        break;
    }
    // The buffer holds names that each end in a NUL, for example "user.a\0user.b\0", which gives
    // "user.a" and "user.b". Empty pieces are skipped.
    for (std::size_t at = 0; at < buffer.size();) {
        const std::size_t end = buffer.find('\0', at);
        const std::size_t stop = end == std::string::npos ? buffer.size() : end;
        if (stop > at)
            names.push_back(buffer.substr(at, stop - at));
        at = stop + 1;
    }
    return 0;
}

// One attribute's value. Returns 0 or an errno.
int AttributeValue(int fd, const std::string& name, std::string& value)
{
    // Uses the same size-then-read loop as AttributeNames: a value that grows between the calls
    // brings ERANGE and a retry.
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return errno;
        value.resize(static_cast<std::size_t>(got));
        return 0;
    }
}

int CopyAttributes(int from, int to)
{
    std::vector<std::string> names;
    if (const int err = AttributeNames(from, names))
        return err;
    // Both buffers are reused on every pass to keep allocations down.
    std::string value, theirs;
    for (const std::string& name : names) {
        if (const int err = AttributeValue(from, name, value))
            return err;
        // Flags 0 let fsetxattr either create the attribute or replace it.
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) {
            // errno is saved here because the AttributeValue call below may overwrite it.
            const int err = errno;
            // Already there with this value (given at creation): nothing to do.
            if (AttributeValue(to, name, theirs) != 0 || theirs != value)
                return err;
        }
    }
    // A second pass lists the names `to` has after copying and removes each one that `from` lacks.
    // The lookup is linear, which is fine for the few attributes a file carries.
    std::vector<std::string> extra;
    if (const int err = AttributeNames(to, extra))
        return err;
    for (const std::string& name : extra) {
        if (std::find(names.begin(), names.end(), name) == names.end() && ::fremovexattr(to, name.c_str()) != 0)
            return errno;
    }
    return 0;
}

} // namespace

int CopyFileAttributes(int from, const struct stat& fromStat, int to)
{
    // The owner is changed only when it differs from `fromStat`.
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return errno;
    if (now.st_uid != fromStat.st_uid || now.st_gid != fromStat.st_gid) {
        if (::fchown(to, fromStat.st_uid, fromStat.st_gid) != 0) {
            const int err = errno;
            // Uid -1 leaves the owner as it is and sets only the group. This fallback is accepted
            // only when a fresh fstat shows the owner already matches; otherwise the first errno
            // is returned.
            if (::fchown(to, static_cast<uid_t>(-1), fromStat.st_gid) != 0 || ::fstat(to, &now) != 0 ||
                now.st_uid != fromStat.st_uid)
                return err;
        }
    }
    // Attributes are copied before the mode is set, as the comment below requires.
    if (const int err = CopyAttributes(from, to))
        return err;
    // After the owner (a change of owner clears set-id bits) and after the
    // ACL (whose mask the group bits are).
    if (::fchmod(to, fromStat.st_mode & 07777) != 0)
        return errno;
    // A re-read checks that owner, group and mode really took hold, because fchmod can succeed and
    // still leave a set-id bit cleared. Masking with 07777 compares the permission, set-id and
    // sticky bits and ignores the file type. Any mismatch gives EPERM.
    if (::fstat(to, &now) != 0)
        return errno;
    if (now.st_uid != fromStat.st_uid || now.st_gid != fromStat.st_gid ||
        (now.st_mode & 07777) != (fromStat.st_mode & 07777))
        return EPERM;
    return 0;
}
