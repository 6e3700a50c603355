// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where recovery files live, and what a starting program finds there.
//
// Every running program keeps the unsaved text of its document in a
// recovery file of its own in the user's state folder (see RecoveryWriter.h)
// and holds a lock on that file for as long as it runs. A recovery file nobody holds is
// what a program left behind when it died: a starting program claims it
// (takes the lock, so that no other program starting at the same time takes
// it too) and offers it to the operator. One the operator does not want is
// kept aside in the "kept" folder under a name with its date; nothing here
// ever deletes a recovery file.

#include "files/PosixFile.h"
#include "files/RecoveryRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Below the user's state folder.
inline constexpr std::string_view kRecoveryFolder = "vorlisk";
inline constexpr std::string_view kKeptRecoveryFolder = "vorlisk/kept";
// A finished recovery file ends in this; one being written has the
// temporary ending and a "." in front.
inline constexpr std::string_view kRecoveryFileSuffix = ".recovery";
inline constexpr std::string_view kRecoveryTemporarySuffix = ".recovery-tmp";

// A new name for the recovery file of the document at `documentPath` (empty
// for one never saved): "<its DocumentName>.<random>.recovery", within the
// file-name limit.
std::string NewRecoveryFileName(std::string_view documentPath);
// The name a recovery file is written under before it takes `finalName`.
std::string RecoveryTemporaryName(std::string_view finalName);

// A leftover recovery file this program has claimed: it holds the lock until
// the file is adopted, kept aside, or let go.
struct ClaimedRecovery {
    std::string name;       // in the recovery folder
    std::string path;       // the full path, for messages
    UniqueFd file;          // open and locked
    RecoveryRecord record;
};

// A leftover that cannot be recovered, and what became of it.
struct UnusableRecovery {
    std::string path;     // where it was found
    std::string problem;  // why it cannot be used ("it is cut short")
    std::string keptAt;   // where it was moved to; empty when it stays where it was
};

struct LeftoverRecoveries {
    UniqueFd folder;                          // the recovery folder, when there is one
    std::string folderPath;
    std::vector<ClaimedRecovery> usable;      // newest first
    std::vector<UnusableRecovery> unusable;
};

// Claims every recovery file no running program holds. Files that cannot be
// used (empty, cut short, damaged, unreadable, a link or anything but a plain
// file, another user's, with a text larger than `maxTextBytes`) are moved to
// the kept folder and reported. Unfinished temporary files of dead programs
// are removed: the recovery file they were to replace is still there.
LeftoverRecoveries ClaimLeftoverRecoveries(std::size_t maxTextBytes);

struct KeptAside {
    bool ok = false;
    std::string path;     // where the file went
    std::string problem;  // when not ok: one sentence that says why
};

// Moves `name` from the recovery folder into the kept folder as
// "<name without ending>.<YYYY-MM-DD-HHMMSS of `time`>.recovery", never over
// another file.
KeptAside KeepRecoveryAside(int folderFd, const std::string& folderPath, const std::string& name, std::int64_t time);
