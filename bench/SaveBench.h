// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File > Save of a log at the size limit (the safe save) beside its floor:
// the same bytes written to a temporary file, synced and renamed.

#include "BenchSupport.h"

#include <string>
#include <vector>

namespace bench {

class BenchProgram;

std::vector<Row> MeasureSave(BenchProgram& program, const std::string& work, int runs);

} // namespace bench
