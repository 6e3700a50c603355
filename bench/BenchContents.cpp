// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchContents.h"

#include "BenchLogs.h"

namespace bench {

namespace {

// Appends only whole units while they fit, so the result is `size` rounded down to a multiple of
// the unit; for example, a 4-byte unit and a size of 1,048,575 give 262,143 units, or 1,048,572
// bytes, three short of `size`.
std::string Repeated(std::string_view unit, std::size_t size)
{
    std::string text;
    text.reserve(size);
    while (text.size() + unit.size() <= size)
        text.append(unit);
    return text;
}

// Halves the length and rounds it down to a multiple of `unit`, so the middle falls on a character
// start when the text is made of `unit`-byte characters; for example, 1,048,572 bytes with unit 4
// give 524,286, rounded down to 524,284.
Content Make(std::string name, std::string bytes, std::size_t unit, bool isLog = false)
{
    const std::size_t middle = bytes.size() / 2 / unit * unit;
    return {std::move(name), std::move(bytes), middle, isLog};
}

} // namespace

std::vector<Content> MakeContents(std::size_t size)
{
    std::string words;
    const char* const vocabulary[] = {"contest ", "station ", "CQ ", "test ", "DL0XX ", "599 ", "73 ", "QRZ? "};
    // A word is added only while 8 bytes still fit, and no vocabulary word is longer than 8, so
    // the text never passes `size`; the index mix picks the words in a shuffled order.
    for (std::size_t i = 0; words.size() + 8 <= size; ++i)
        words += vocabulary[(i * 5 + i / 7) % 8];
    // Dots make up the last few bytes, so the line is exactly `size` long.
    words.append(size - words.size(), '.');
    std::string letters;
    for (std::size_t i = 0; i < size; ++i)
        letters += static_cast<char>('a' + i % 26);
    return {
        Make("Cabrillo log", MakeLog(size), 1, true),
        Make("one line with blanks", words, 1),
        Make("one line without blanks", letters, 1),
        Make("all NUL", std::string(size, '\0'), 1),
        Make("all 4-byte UTF-8", Repeated("\xf0\x9f\x93\xbb", size), 4),
        Make("all CR", std::string(size, '\r'), 1),
        Make("all LF", std::string(size, '\n'), 1),
    };
}

} // namespace bench
