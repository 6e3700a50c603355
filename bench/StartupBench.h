// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Start-up to the first paint and peak memory, each in fresh processes: this
// benchmark started again in its child mode, and vorlisk_bench_bare (a bare
// Qt window with a plain text editor) as the floor.

#include "BenchSupport.h"

#include <string>
#include <vector>

namespace bench {

// The child: the program's start-up as main() does it, at the benchmark's
// window size; prints its first paint and peak memory, then quits.
int RunAppChild(int argc, char** argv, const std::vector<std::string>& args);

// Runs the children `runs` times each, in `work`; `fullLog` is a log at the
// size limit.
std::vector<Row> MeasureStartup(const std::string& work, const std::string& fullLog, int runs);

} // namespace bench
