// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of the log text, in bytes and in the UTF-16 code units of its
// readable text (ReadableText), as the editor's line index keeps them. Line
// ends are CR LF, a lone CR or a lone LF; a text has at least one line.

#include <cstddef>
#include <string_view>

class LineIndex {
public:
    virtual ~LineIndex() = default;

    virtual std::size_t LineCount() const = 0;
    virtual std::size_t LineOfPosition(std::size_t position) const = 0;
    // The byte position where `line` starts; LineCount() gives the text's length.
    virtual std::size_t LineStart(std::size_t line) const = 0;
    virtual std::size_t LineOfUtf16(std::size_t offset) const = 0;
    // The UTF-16 offset where `line` starts; LineCount() gives the text's length.
    virtual std::size_t LineStartUtf16(std::size_t line) const = 0;
    // The bytes [start, end) of the text, valid until the next change. Asking
    // for a few bytes costs little wherever they are; the whole text may cost
    // a pass over it.
    virtual std::string_view Bytes(std::size_t start, std::size_t end) const = 0;
};
