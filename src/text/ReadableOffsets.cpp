// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ReadableOffsets.h"

#include "text/ReadableText.h"

namespace {

// UTF-16 code units of the character of `length` bytes: only the four-byte
// sequences lie beyond U+FFFF.
std::size_t UnitsOf(std::size_t length) { return length == 4 ? 2 : 1; }

} // namespace

std::size_t ReadableCharStart(std::string_view bytes, std::size_t i)
{
    // A valid sequence begins with a lead byte, which is never a continuation
    // byte and so never inside another sequence: a lead byte up to three
    // bytes back whose sequence reaches past i is the character holding i.
    for (std::size_t back = 1; back <= 3 && back <= i && i < bytes.size(); ++back) {
        if (ReadableCharLength(bytes, i - back) > back)
            return i - back;
    }
    return i;
}

std::size_t Utf16UnitsBetween(std::string_view bytes, std::size_t from, std::size_t to)
{
    std::size_t units = 0;
    std::size_t i = from;
    while (i < to) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++units;
            ++i;
            continue;
        }
        const std::size_t length = ReadableCharLength(bytes, i);
        if (i + length > to)
            break;
        units += UnitsOf(length);
        i += length;
    }
    return units;
}

Utf16Walk WalkUtf16Forward(std::string_view bytes, std::size_t from, std::size_t units, std::size_t limit)
{
    Utf16Walk walk{from, 0};
    while (walk.units < units && walk.position < limit) {
        const std::size_t length = ReadableCharLength(bytes, walk.position);
        const std::size_t step = UnitsOf(length);
        if (walk.units + step > units || walk.position + length > limit)
            break;
        walk.units += step;
        walk.position += length;
    }
    return walk;
}

Utf16Walk WalkUtf16Back(std::string_view bytes, std::size_t from, std::size_t units, std::size_t floor)
{
    Utf16Walk walk{from, 0};
    while (walk.units < units && walk.position > floor) {
        const std::size_t start = ReadableCharStart(bytes, walk.position - 1);
        walk.units += UnitsOf(walk.position - start);
        walk.position = start;
    }
    return walk;
}
