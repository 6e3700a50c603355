// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ReadableWords.h"

namespace {

enum class Kind { LineEnd, Blank, Word, Punctuation };

Kind KindOf(char c)
{
    // Unsigned, so bytes from 0x80 on compare as large values and count as Word, which keeps
    // multi-byte characters whole.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\r' || byte == '\n')
        return Kind::LineEnd;
    // Line ends were taken above, so tab, NUL and the other bytes below 0x20 join the space as
    // blanks.
    if (byte < 0x20 || byte == ' ')
        return Kind::Blank;
    if (byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        byte == '_')
        return Kind::Word;
    return Kind::Punctuation;
}

ByteRange LineEndAt(std::string_view bytes, std::size_t i)
{
    // A LF after a CR and a CR before a LF both give the same two-byte range, starting at the CR.
    if (bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r')
        return {i - 1, i + 1};
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        return {i, i + 2};
    return {i, i + 1};
}

} // namespace

ByteRange WordAt(std::string_view bytes, std::size_t i)
{
    const Kind kind = KindOf(bytes[i]);
    if (kind == Kind::LineEnd)
        return LineEndAt(bytes, i);
    ByteRange word{i, i + 1};
    // Grows both ways while neighbours have the same kind: in "ab  cd" (two spaces), i = 3 gives
    // {2, 4}.
    while (word.start > 0 && KindOf(bytes[word.start - 1]) == kind)
        --word.start;
    while (word.end < bytes.size() && KindOf(bytes[word.end]) == kind)
        ++word.end;
    return word;
}
