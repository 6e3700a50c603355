// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File > Open of contest logs of growing size, to the first paint scrolled
// to the last line (where the next contact goes), beside QPlainTextEdit.

#include "BenchSupport.h"

#include <string>
#include <vector>

namespace bench {

class BenchProgram;

std::vector<Row> MeasureOpenAtEnd(BenchProgram& program, const std::string& work, int runs);

} // namespace bench
