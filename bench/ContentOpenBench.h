// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Every kind of content opened to its first paint, and Ctrl+End pressed at
// once after it (before the editor has wrapped the rest of the text when
// idle), each to the end of its paint; beside QPlainTextEdit.

#include "BenchContents.h"
#include "BenchSupport.h"

#include <string>
#include <vector>

namespace bench {

class BenchProgram;

std::vector<Row> MeasureOpenContents(BenchProgram& program, const std::vector<Content>& contents,
                                     const std::string& work, int runs);

} // namespace bench
