// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line ends of text that comes from other programs.

#include <string>
#include <string_view>

// `text` with every line end (CR LF, a lone LF, a lone CR) made CR LF, the
// line end of every line the program adds to a log. Nothing else changes.
std::string WithCrLfLineEnds(std::string_view text);
