// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes shown as text: UTF-8 as it stands, every other byte as one visible
// character, control characters of file names as their pictures.
#include "text/ReadableText.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(ReadableText, ValidUtf8IsStrict)
{
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ASCII\r\n\0with NUL"s, true},
        {"J\xc3\xbcrgen \xe2\x82\xac \xf0\x9f\x93\xbb", true}, // ü, €, a four-byte character
        {"J\xfcrgen", false},                                 // Latin-1
        {"\xc3", false},                                      // cut off at the end
        {"\xe2\x82", false},
        {"\xc0\xaf", false},                                  // overlong "/"
        {"\xe0\x80\xaf", false},
        {"\xed\xa0\x80", false},                              // a surrogate
        {"\xf4\x90\x80\x80", false},                          // past U+10FFFF
        {"\x80", false},                                      // a stray continuation byte
        {"\xf8\x88\x80\x80\x80", false},                      // five-byte forms do not exist
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    }
}

TEST(ReadableText, EveryByteThatIsNotUtf8ShowsAsOneCharacterOfTheWesternCodePage)
{
    const std::string unknown = "\xef\xbf\xbd"; // U+FFFD
    const std::string fiveUnknown = unknown + unknown + unknown + unknown + unknown;
    const struct {
        std::string bytes;
        std::string text;   // ReadableText
        std::string name;   // ReadableFileName
        std::size_t length; // ReadableLength
    } cases[] = {
        {"caf\xc3\xa9.log", "caf\xc3\xa9.log", "caf\xc3\xa9.log", 8},
        {"caf\xe9.log", "caf\xc3\xa9.log", "caf\xc3\xa9.log", 8},
        {"NAME: J\xfcrgen", "NAME: J\xc3\xbcrgen", "NAME: J\xc3\xbcrgen", 12},
        // windows-1252 above 0x7F: the euro sign, curly quotes; undefined bytes as U+FFFD.
        {"\x80\x93\x9f", "\xe2\x82\xac\xe2\x80\x9c\xc5\xb8", "\xe2\x82\xac\xe2\x80\x9c\xc5\xb8", 3},
        {"\x81\x8d\x8f\x90\x9d", fiveUnknown, fiveUnknown, 5},
        // A cut-off or overlong sequence: each of its bytes on its own.
        {"\xc3", "\xc3\x83", "\xc3\x83", 1},
        {"\xc0\xaf", "\xc3\x80\xc2\xaf", "\xc3\x80\xc2\xaf", 2},
        {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac", "\xc3\xad\xc2\xa0\xe2\x82\xac", 3},
        // Control characters: kept in text, pictures in file names.
        {"a\r\nb\0c\t\x1b\x7f"s, "a\r\nb\0c\t\x1b\x7f"s,
         "a\xe2\x90\x8d\xe2\x90\x8a" "b\xe2\x90\x80" "c\xe2\x90\x89\xe2\x90\x9b\xe2\x90\xa1", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ReadableText(c.bytes), c.text);
        EXPECT_EQ(ReadableFileName(c.bytes), c.name);
        EXPECT_EQ(ReadableLength(c.bytes), c.length);
        // The text shown is always valid UTF-8.
        EXPECT_TRUE(IsValidUtf8(ReadableText(c.bytes)));
    }
}

TEST(ReadableText, DifferentStrayBytesNeverShowAlike)
{
    // Every byte from 0xA0 on, and every defined one from 0x80, shows as a
    // character of its own: two names that differ in such a byte look different.
    std::string seen;
    int distinct = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string shown = ReadableText(std::string(1, static_cast<char>(b)));
        if (shown == "\xef\xbf\xbd")
            continue;
        EXPECT_EQ(seen.find("|" + shown + "|"), std::string::npos) << b;
        seen += "|" + shown + "|";
        ++distinct;
    }
    EXPECT_EQ(distinct, 128 - 5);
}
