// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own folders among the user's folders, for files nobody else
// may read or replace: copies of a file's old contents while it is rewritten
// (the state folder), attachments handed to the mail client (the runtime
// folder). Each is created mode 0700 where missing, is never reached through
// a link at its own level, and is used only when it belongs to the user.
// Files in it are created exclusively, mode 0600, never through a link.

#include "files/PosixFile.h"

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

enum class UserFolder {
    State,    // $XDG_STATE_HOME, else ~/.local/state: kept across restarts
    Runtime,  // $XDG_RUNTIME_DIR (gone at logout), else the cache folder
};

struct PrivateFolder {
    UniqueFd fd;          // the open folder; invalid when it could not be had
    std::string path;     // where it is (for messages and other programs)
    std::string problem;  // when invalid: one sentence that says why
    int error = 0;        // when invalid: the errno behind it (ENOENT: not there yet)
};

// The base folder itself ("" when not even a home folder is known).
std::string UserFolderPath(UserFolder base);

// <base>/<relative> ("vorlisk", "vorlisk/mail"): opened, and with `create`
// made (with any missing base folders, mode 0700) when it is not there.
PrivateFolder OpenPrivateFolder(UserFolder base, std::string_view relative, bool create);

// Creates `name` in the folder exclusively for writing: mode 0600 (less the
// umask), never through a link, never over an existing file. Returns the
// descriptor or -1 with errno set.
int CreatePrivateFile(int folderFd, const std::string& name);

// The names in a folder ("." and ".." left out), sorted.
std::vector<std::string> FolderEntries(int folderFd);

// Removes the entries of the folder last changed more than `maxAgeSeconds`
// before `now`: files, and folders together with the files in them. Links
// are removed, never followed.
void RemoveEntriesOlderThan(int folderFd, std::time_t maxAgeSeconds, std::time_t now);
