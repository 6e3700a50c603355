// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ReadableText.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence that starts at bytes[i], or 0 when
// none starts there.
std::size_t SequenceLength(std::string_view bytes, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80)
        return 1;
    std::size_t extra;
    std::uint32_t min;
    std::uint32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, min = 0x80, cp = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, cp = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, cp = lead & 0x07u;
    } else {
        return 0;
    }
    // Fewer continuation bytes remain than the lead byte needs. For example, 0xE2 with one byte
    // after leaves 2 <= 2. The caller must pass i < bytes.size().
    if (bytes.size() - i <= extra)
        return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (next & 0x3Fu);
    }
    // Overlong forms fail here, for example C0 80 gives 0 < 0x80. So do values above U+10FFFF and
    // surrogates. The lead byte then counts as a stray byte.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return extra + 1;
}

// windows-1252 from 0x80 to 0x9F; 0 where the code page defines nothing.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, //
};

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    // Writes at most three bytes. That is enough because the callers pass only stray-byte
    // characters and control pictures, all below U+10000.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character a byte that is not part of valid UTF-8 stands for.
std::uint32_t StrayByteCharacter(unsigned char byte)
{
    // Bytes below 0x80 never arrive here, since SequenceLength returns 1 for them. Bytes from 0xA0
    // up stand for the code point of the same value. Bytes from 0x80 to 0x9F use the table, with
    // U+FFFD where it holds 0.
    if (byte >= 0xA0)
        return byte;
    const char16_t c = kWindows1252High[byte - 0x80];
    return c != 0 ? c : 0xFFFD;
}

std::string Readable(std::string_view bytes, bool controlPictures)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = SequenceLength(bytes, i);
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A stray byte becomes one character and the walk moves a single byte. A valid sequence
        // right after it is still found.
        if (length == 0) {
            AppendUtf8(out, StrayByteCharacter(byte));
            ++i;
        } else if (controlPictures && byte < 0x20) {
            AppendUtf8(out, 0x2400u + byte);
            ++i;
        } else if (controlPictures && byte == 0x7F) {
            AppendUtf8(out, 0x2421u);
            ++i;
        } else {
            // Valid sequences, and controls when pictures are off, are copied unchanged.
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = SequenceLength(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string ReadableText(std::string_view bytes) { return Readable(bytes, false); }

std::string ReadableFileName(std::string_view bytes) { return Readable(bytes, true); }

std::size_t ReadableLength(std::string_view bytes)
{
    std::size_t count = 0;
    // Counts one for each valid sequence and one for each stray byte, matching what Readable
    // emits.
    for (std::size_t i = 0; i < bytes.size(); ++count)
        i += ReadableCharLength(bytes, i);
    return count;
}

std::size_t ReadableCharLength(std::string_view bytes, std::size_t i)
{
    const std::size_t length = SequenceLength(bytes, i);
    // Never 0, so every loop that advances by it makes progress.
    return length == 0 ? 1 : length;
}
