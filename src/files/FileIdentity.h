// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which file a path names. Paths are bytes as the system takes them; they are
// never cleaned or compared as text: a folder link followed by ".." leads
// wherever the file system says, and two names of one file are one file.

#include <string>
#include <string_view>

struct RealPathResult {
    std::string path; // the file's real path: absolute, every link and "." or ".." resolved
    int error = 0;    // errno when there is none (the file is missing, a link loops, ...)
};

// The real path of an existing file, as the file system resolves it. An
// empty path is an invalid one (EINVAL).
RealPathResult RealPath(const std::string& path);

// `path` made absolute against the working folder, without resolving
// anything: for a path that has no real path (yet).
std::string AbsolutePath(const std::string& path);

// True when both paths lead to one existing file: the same device and inode,
// links followed. A path that leads nowhere is the same as nothing.
bool IsSameFile(const std::string& a, const std::string& b);

// The working folder as the system has it (bytes, links resolved); empty when
// it cannot be found (removed, or too long a path).
std::string CurrentDirectory();

// Makes the folder that holds `path` (everything before its last "/") the
// working folder, as the system resolves it: ".." after a folder link goes
// up from where the link leads. False when that folder cannot be entered.
bool ChangeToFolderOf(const std::string& path);

// The last component of a path: what follows its last "/".
std::string_view FileNameOf(std::string_view path);
// The folder part of a path ("/a/b.log" -> "/a", "/b.log" -> "/"); empty
// for a bare name.
std::string FolderOf(std::string_view path);
