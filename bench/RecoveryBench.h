// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What keeping a recovery copy of the unsaved log costs: keys typed at the
// end of a large log with and without copies, and one copy of a log at the
// size limit, the window's part and the whole, beside its floor.

#include "BenchSupport.h"

#include <string>
#include <vector>

namespace bench {

class BenchProgram;

std::vector<Row> MeasureRecovery(BenchProgram& program, const std::string& work, int runs);

} // namespace bench
