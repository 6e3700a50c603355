// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte positions in log text and the places they stand for in its readable
// text (ReadableText), counted in UTF-16 code units as screen readers and Qt
// count text. ReadableText shows one character for each valid UTF-8 sequence
// and one for every other byte; a character beyond U+FFFF takes two UTF-16
// code units, every other character one.
//
// A character start is a position where ReadableText begins a character. A
// position inside a character stands for that character's start.

#include <cstddef>
#include <string_view>

// The start of the character that holds bytes[i]; `i` itself when it is a
// character start or the end of the text. Looks at most three bytes back.
std::size_t ReadableCharStart(std::string_view bytes, std::size_t i);

// The UTF-16 code units of the characters between the character start `from`
// and `to`; a character that `to` cuts in two is not counted.
std::size_t Utf16UnitsBetween(std::string_view bytes, std::size_t from, std::size_t to);

// Where a walk over UTF-16 code units ends: the character start reached and
// the units passed on the way.
struct Utf16Walk {
    std::size_t position;
    std::size_t units;
};

// From the character start `from` forward over at most `units` code units,
// not past `limit`. Stops before a character whose two code units the count
// would cut in half.
Utf16Walk WalkUtf16Forward(std::string_view bytes, std::size_t from, std::size_t units, std::size_t limit);

// From the character start `from` back over at most `units` code units, not
// before the character start `floor`. Stops after a character whose two code
// units the count would cut in half.
Utf16Walk WalkUtf16Back(std::string_view bytes, std::size_t from, std::size_t units, std::size_t floor);
