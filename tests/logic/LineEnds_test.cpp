// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text from other programs gets CR LF line ends, the log's own.
#include "text/LineEnds.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(LineEnds, EveryKindOfLineEndBecomesCrLf)
{
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"no line end", "no line end"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"\r\r\n\n\r", "\r\n\r\n\r\n\r\n"}, // CR, CR LF, LF, CR
        {"\n\r", "\r\n\r\n"},               // LF then CR: two line ends
        {"NUL\0stays\tand tabs"s, "NUL\0stays\tand tabs"s},
        {"J\xc3\xbcrgen\n", "J\xc3\xbcrgen\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(WithCrLfLineEnds(c.in), c.out);
    }
}
