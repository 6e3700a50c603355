// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Styles that cut the log's lines into short pieces for the editor's layout.
//
// The editor lays a line out in pieces it measures with the platform's text
// layout, character by character, at a cost that grows with the square of a
// piece's length; pieces shorter than 30 bytes it measures once and then
// takes from its position cache. Without styles a line is one piece of up to
// 100 bytes, so wrapping a 1 MiB log, or a line of 1 MiB after each key,
// measured every character again (half a second). The view gives its text
// two styles that look exactly alike, switching every kSegmentBytes bytes:
// every piece is short, and pieces that recur (the columns of "QSO:" lines,
// repeated words) are measured once. Each piece is also drawn on its own, so
// the pieces are as long as the cache allows: 24 bytes, and up to 27 where
// a character of up to four bytes ends the piece.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kSegmentBytes = 24;

// The style (0 or 1) of each byte of `bytes`, which start at a line start
// (or at a piece start whose style is `firstStyle`, which gives the same
// styles as starting from the start of its line). The style switches only
// at the start of a printable character, at least kSegmentBytes bytes after
// the last switch (control characters are pieces of their own anyway). Line
// ends have style 0 whatever comes before them, and every line starts with
// style 0, so that pieces in the same columns of different lines are alike.
std::string SegmentStyles(std::string_view bytes, char firstStyle = 0);
