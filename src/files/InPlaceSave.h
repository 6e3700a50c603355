// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rewriting a file in place, for when replacing it would lose what makes it
// the same file (another name, an owner or an ACL a new file cannot be
// given) or no new file can be made beside it.

#include "files/WholeFile.h"

#include <string>
#include <string_view>

// Rewrites the regular file `name` in the folder open at `folder` with
// `bytes`: its old bytes go to a recovery copy first and stay in memory; the
// file is written from its start, cut to the new length and synced; if any
// of that fails, the old bytes are written back the same way and the message
// names the cause. `path` is the name the operator knows, for messages.
// When no recovery copy can be made, nothing is written.
FileResult RewriteInPlace(int folder, const std::string& name, const std::string& path, std::string_view bytes,
                          const FileSystemCalls& calls);
