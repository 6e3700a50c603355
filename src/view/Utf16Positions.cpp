// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/Utf16Positions.h"

#include "text/ReadableOffsets.h"
#include "text/ReadableText.h"

#include <algorithm>

// Characters never reach over a line end (CR and LF are ASCII), so all the
// counting is done on the bytes of one line: the rest of the log is never
// touched.

namespace {
std::size_t Distance(std::size_t a, std::size_t b) { return a < b ? b - a : a - b; }
} // namespace

bool Utf16Positions::Line::Holds(std::size_t position) const
{
    // The end of the text belongs to the last line.
    return position >= start.position && (position < end || (last && position == end));
}

Utf16Positions::Line Utf16Positions::NumberedLine(std::size_t line) const
{
    return {{m_index.LineStart(line), m_index.LineStartUtf16(line)}, m_index.LineStart(line + 1),
            line + 1 >= m_index.LineCount()};
}

std::string_view Utf16Positions::BytesOf(const Line& line) const
{
    return m_index.Bytes(line.start.position, line.end);
}

Utf16Positions::Known Utf16Positions::Nearest(const Line& line, std::size_t Known::*measure,
                                               std::size_t value) const
{
    Known nearest = line.start;
    for (std::size_t i = 0; i < m_knownCount; ++i) {
        const Known& k = m_known[i];
        if (line.Holds(k.position) && Distance(k.*measure, value) < Distance(nearest.*measure, value))
            nearest = k;
    }
    return nearest;
}

void Utf16Positions::Remember(Known place)
{
    auto end = m_known.begin() + static_cast<std::ptrdiff_t>(m_knownCount);
    auto same = std::find_if(m_known.begin(), end, [&](const Known& k) { return k.position == place.position; });
    if (same == end && m_knownCount < m_known.size())
        ++m_knownCount;
    else if (same == end)
        same = end - 1;
    std::move_backward(m_known.begin(), same, same + 1);
    m_known.front() = place;
}

std::size_t Utf16Positions::ByteLength() const { return m_index.LineStart(m_index.LineCount()); }

std::size_t Utf16Positions::Length() const { return m_index.LineStartUtf16(m_index.LineCount()); }

std::size_t Utf16Positions::OffsetOf(std::size_t position)
{
    position = std::min(position, ByteLength());
    const Line line = NumberedLine(m_index.LineOfPosition(position));
    const std::string_view bytes = BytesOf(line);
    const std::size_t base = line.start.position;
    position = base + ReadableCharStart(bytes, position - base);
    const Known from = Nearest(line, &Known::position, position);
    const std::size_t offset =
        from.position <= position ? from.offset + Utf16UnitsBetween(bytes, from.position - base, position - base)
                                  : from.offset - Utf16UnitsBetween(bytes, position - base, from.position - base);
    Remember({position, offset});
    return offset;
}

Utf16Positions::Place Utf16Positions::PlaceOf(std::size_t offset)
{
    offset = std::min(offset, Length());
    const Line line = NumberedLine(m_index.LineOfUtf16(offset));
    const std::string_view bytes = BytesOf(line);
    const std::size_t base = line.start.position;
    const Known from = Nearest(line, &Known::offset, offset);
    Place place;
    if (from.offset <= offset) {
        const Utf16Walk walk = WalkUtf16Forward(bytes, from.position - base, offset - from.offset, bytes.size());
        place = {base + walk.position, offset - from.offset - walk.units};
    } else {
        const Utf16Walk walk = WalkUtf16Back(bytes, from.position - base, from.offset - offset, 0);
        place = {base + walk.position, walk.units - (from.offset - offset)};
    }
    Remember({place.position, offset - place.into});
    return place;
}

ByteRange Utf16Positions::CharacterAt(std::size_t position) const
{
    position = std::min(position, ByteLength());
    const Line line = NumberedLine(m_index.LineOfPosition(position));
    const std::string_view bytes = BytesOf(line);
    const std::size_t at = position - line.start.position;
    if (at >= bytes.size())
        return {position, position};
    const std::size_t start = ReadableCharStart(bytes, at);
    return {line.start.position + start, line.start.position + start + ReadableCharLength(bytes, start)};
}

ByteRange Utf16Positions::LineAt(std::size_t position) const
{
    const Line line = NumberedLine(m_index.LineOfPosition(std::min(position, ByteLength())));
    return {line.start.position, line.end};
}

void Utf16Positions::TextChangedFrom(std::size_t position)
{
    // The bytes before `position` are as they were, and so are the units
    // before a remembered place there, as long as it still starts a
    // character: no character of the unchanged bytes then reaches into the
    // change, so none of them reads differently.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_knownCount; ++i) {
        const Known k = m_known[i];
        if (k.position <= position && k.position <= ByteLength() && CharacterAt(k.position).start == k.position)
            m_known[kept++] = k;
    }
    m_knownCount = kept;
}

void Utf16Positions::Forget() { m_knownCount = 0; }
