// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A typed key: real key events into the log view and into QPlainTextEdit
// with the same content, at its end, in its middle and at its start; the CPU
// time of the whole process per key, with the editor idle again after it.

#include "BenchContents.h"
#include "BenchSupport.h"

#include <string>
#include <vector>

namespace bench {

class BenchProgram;

// How long the event loop runs after each key, so that the paint and the
// editor's work after a key are counted.
inline constexpr int kAfterKeyMs = 5;

std::vector<Row> MeasureTyping(BenchProgram& program, const std::vector<Content>& contents, const std::string& work,
                               int runs);

// The same keys in the log view with a screen reader active, beside the
// keys without one.
std::vector<Row> MeasureTypingWithReader(BenchProgram& program, const std::vector<Content>& contents,
                                         const std::string& work, int runs);

} // namespace bench
