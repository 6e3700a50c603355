// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Folders and file names as the file system has them: bytes, whatever their
// encoding. The built-in file dialog lists and chooses through these, so a
// name that is not valid UTF-8 is listed and chosen under its true bytes.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

struct FolderEntry {
    std::string name;  // the entry's name, bytes as stored
    bool isFolder = false;  // a folder, or a link to one
    std::uint64_t size = 0;
    std::time_t modified = 0;
};

// The entries of `folder` except "." and "..", in the order the file system
// gives them; nothing (with errno set) when the folder cannot be read.
std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder);

// The folder's real path (links and ".." resolved by the file system), or
// nothing when it is not a folder that can be reached.
std::optional<std::string> RealFolder(const std::string& folder);

// "/a/b" -> "/a", "/a" -> "/", "/" -> "/".
std::string ParentFolder(const std::string& folder);
// `name` under `folder`; an absolute `name` stays as it is.
std::string JoinPath(const std::string& folder, const std::string& name);

bool IsFolder(const std::string& path);
// Anything stands at `path`, a dangling link included.
bool PathExists(const std::string& path);
