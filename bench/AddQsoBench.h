// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Add QSO: contacts entered one after another into a small log and into one
// that they fill exactly to the size limit, each timed from Add to the new
// line painted in the view.

#include "BenchSupport.h"

#include <string>
#include <vector>

namespace bench {

class BenchProgram;

inline constexpr int kContactsPerRun = 100;
// How long the log idles after opening before the first contact: the editor
// wraps the lines off screen in idle steps.
inline constexpr int kIdleWrapMs = 1500;

std::vector<Row> MeasureAddQso(BenchProgram& program, const std::string& work, int runs);

} // namespace bench
