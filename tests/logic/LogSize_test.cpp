// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one size rule of a log, as saving, typing and Add QSO ask it, and the
// messages built from the limit.
#include "log/LogSize.h"

#include "LogOfSize.h"
#include "log/LogLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::size_t kEnd = 13; // the end-of-log line with its CR LF

// How much more fits: `room` bytes do, one more does not.
TEST(LogSize, RoomCountsTheSelectionThatTypingReplacesAndTheMarker)
{
    const std::size_t room = kMaxLogBytes - kEndOfLogLine.size();
    const std::string small = "abc";
    const std::string nearFull = LogOfSize(room - 3);
    // The marker counts only where it stays after the selection is gone,
    // also when the selection joins two halves into one.
    const std::string withMarker = "END-OF-LOG:" + LogOfSize(kMaxLogBytes - 11 - 5);
    const std::string split = "END-OF-xyz-LOG:" + LogOfSize(kMaxLogBytes - 15 - 5);
    const struct {
        const char* name;
        const std::string& text;
        std::size_t start, end, room;
    } cases[] = {
        {"small log", small, 0, 0, room - 3},
        {"near full", nearFull, 0, 0, 3},
        {"near full less a selection", nearFull, 10, 20, 13},
        {"full, marker present", withMarker, 0, 0, 5},
        {"marker selected away", withMarker, 0, 3, 0},
        {"marker made by the removal", split, 7, 11, 9},
        {"range past the end is clipped", nearFull, room, room + 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.room > 0) {
            EXPECT_TRUE(LogFits(c.text, c.room, c.start, c.end));
        }
        EXPECT_FALSE(LogFits(c.text, c.room + 1, c.start, c.end));
    }
}

// A contact is added only while the log, with its end-of-log line, still
// fits the size a log can be opened at; a log is saved only when it does.
TEST(LogSize, TheLineAndTheEndOfLogLineMustFit)
{
    struct Case {
        std::size_t text;
        std::size_t line;
        bool fits;
    };
    const Case cases[] = {
        {0, 83, true},
        {kMaxLogBytes - kEnd - 83, 83, true},
        {kMaxLogBytes - kEnd - 82, 83, false},
        {kMaxLogBytes - kEnd, 0, true},
        {kMaxLogBytes - kEnd + 1, 0, false},
        {kMaxLogBytes, 83, false},
        {kMaxLogBytes + 500, 83, false}, // already too large: no wrap-around
        {0, static_cast<std::size_t>(-1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text " << c.text << ", line " << c.line);
        EXPECT_EQ(LogFits(std::string(c.text, 'x'), c.line), c.fits);
    }
}

TEST(LogSize, ALogWithItsMarkerMayFillTheWholeLimit)
{
    const std::string marked = "END-OF-LOG:\r\n";
    EXPECT_TRUE(LogFits(marked + std::string(kMaxLogBytes - marked.size(), 'x')));
    EXPECT_FALSE(LogFits(marked + std::string(kMaxLogBytes - marked.size() + 1, 'x')));
}

TEST(LogSize, MessagesNameTheLimitAsTheOperatorReadsIt)
{
    EXPECT_EQ(MaxLogSizeText(), "1,048,575");
    for (const std::string& message : {LogTooLargeToSaveText(), LogFullForContactText(), LogFullForTypingText()})
        EXPECT_NE(message.find("1,048,575 bytes"), std::string::npos) << message;
}

} // namespace
