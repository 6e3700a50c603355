// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name a document goes by: its file's name, or "Untitled" while it has
// no file. The title shown for it, its recovery file and its mail
// attachment are all named from this.

#include "files/FileIdentity.h"

#include <string_view>

inline constexpr std::string_view kUntitledName = "Untitled";

// The last component of `path`; kUntitledName for an empty path.
inline std::string_view DocumentName(std::string_view path)
{
    const std::string_view name = FileNameOf(path);
    return name.empty() ? kUntitledName : name;
}
