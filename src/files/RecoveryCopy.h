// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A copy of a file's old contents, made in the user's state folder before the
// file is rewritten in place, and removed once the rewrite has succeeded (or
// the old contents are back in the file). A copy that outlives its save (the
// program was killed mid-write, or the old contents could not be put back) is
// kept and shown at the next start.
//
// A copy is written under a hidden name first and renamed to its final name
// only once it is whole and synced, so every copy under a final name holds a
// file's complete old contents. While its save runs, the copy is locked, so a
// second program starting meanwhile does not take it for a leftover.

#include "files/PosixFile.h"

#include <string>
#include <string_view>
#include <vector>

class RecoveryCopy {
public:
    RecoveryCopy() = default;
    RecoveryCopy(const RecoveryCopy&) = delete;
    RecoveryCopy& operator=(const RecoveryCopy&) = delete;
    // Never removes the copy: only Remove() does.
    ~RecoveryCopy() = default;

    // Writes `oldBytes` to a new copy named after `fileName`, synced. False
    // when no copy could be made; Problem() then says why and no copy is left.
    bool Make(std::string_view fileName, std::string_view oldBytes);

    // The old contents are no longer needed.
    void Remove();

    const std::string& Path() const { return m_path; }
    const std::string& Problem() const { return m_problem; }

private:
    UniqueFd m_folder;
    UniqueFd m_file; // held open (and locked) until the save is over
    std::string m_name;
    std::string m_path;
    std::string m_problem;
};

// The name ending of a finished copy.
inline constexpr std::string_view kRecoveryCopySuffix = ".before-save";

// The copies left behind by saves that did not finish, as full paths, sorted.
// Hidden copies that were never finished (the save was stopped before it
// wrote anything to the file) are removed on the way.
std::vector<std::string> LeftoverRecoveryCopies();
