// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte positions of the log text and UTF-16 offsets of its readable text,
// one into the other, at a cost that does not grow with the log: the line
// index gives where each line starts in both; within a line the units are
// counted from the line's start or from a place mapped a moment ago (the
// caret, usually), whichever is nearer. A screen reader asks about the places
// near the caret again and again, so a long line is not counted from its
// start each time.

#include "text/ReadableWords.h"
#include "view/LineIndex.h"

#include <array>
#include <cstddef>
#include <string_view>

class Utf16Positions {
public:
    explicit Utf16Positions(const LineIndex& index) : m_index(index) {}

    // The offset of the character that holds byte `position`.
    std::size_t OffsetOf(std::size_t position);

    // The character that holds the code unit at `offset`: its start, and how
    // many of its code units lie before `offset` (1 in the middle of a
    // surrogate pair, else 0). An offset past the end gives the end.
    struct Place {
        std::size_t position = 0;
        std::size_t into = 0;
    };
    Place PlaceOf(std::size_t offset);

    // The length of the text in bytes, and of its readable text in UTF-16
    // code units.
    std::size_t ByteLength() const;
    std::size_t Length() const;

    // The character that holds byte `position`; empty at the end of the text.
    ByteRange CharacterAt(std::size_t position) const;
    // The line that holds byte `position`, with its line end.
    ByteRange LineAt(std::size_t position) const;

    // The bytes from `position` on have just changed: places mapped before
    // it stay known when the change leaves their characters as they were.
    void TextChangedFrom(std::size_t position);
    // The text may have changed anywhere.
    void Forget();

private:
    struct Known {
        std::size_t position = 0;
        std::size_t offset = 0;
    };
    struct Line {
        Known start;
        std::size_t end = 0;
        bool last = false;
        bool Holds(std::size_t position) const;
    };
    Line NumberedLine(std::size_t line) const;
    std::string_view BytesOf(const Line& line) const;
    // The known place on `line` nearest to `value` by its byte position or
    // its UTF-16 offset (`measure`); the line's start when none is nearer.
    Known Nearest(const Line& line, std::size_t Known::*measure, std::size_t value) const;
    void Remember(Known place);

    const LineIndex& m_index;
    // A few places mapped lately, the latest first.
    std::array<Known, 4> m_known{};
    std::size_t m_knownCount = 0;
};
