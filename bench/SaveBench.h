// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File > Save of a log at the size limit (the safe save) beside its floor:
// the same bytes written to a temporary file, synced and renamed.

#include "BenchSupport.h"

#include <string>
#include <string_view>
#include <vector>

namespace bench {

class BenchProgram;

// The floor of a safe save: `bytes` to a temporary file in `folder`, fsync,
// rename to `target`. With `syncFolder` the folder is synced after the
// rename as well, as the program's safe save does so that the rename itself
// survives a crash.
void WriteFsyncRename(const std::string& folder, const std::string& target, std::string_view bytes, bool syncFolder);

std::vector<Row> MeasureSave(BenchProgram& program, const std::string& work, int runs);

} // namespace bench
