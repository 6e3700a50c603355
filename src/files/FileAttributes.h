// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What makes a file the same file to its users besides its bytes: owner and
// group, permission bits, and extended attributes (the POSIX ACL among them).
// A safe save gives the temporary file all of these before it replaces the
// old one.

#include <sys/stat.h>

// Gives the file open at `to` (new, owned by us) the owner, group, mode and
// every extended attribute of the file open at `from`, whose status is
// `fromStat`, and removes any attribute `to` has that `from` lacks (a folder's
// default ACL inherits into new files). Owner and group are set together,
// else the group alone (which a member of the group may do).
// Returns 0 when `to` now carries all of it, else the errno of the first
// thing that could not be set; `to` is then to be thrown away.
int CopyFileAttributes(int from, const struct stat& fromStat, int to);
