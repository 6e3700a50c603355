// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Byte positions and UTF-16 offsets of the readable text, changes as a reader
// sees them, and the words a reader is given: all must agree with
// ReadableText, whatever bytes the log holds.
#include "text/ReadableChange.h"
#include "text/ReadableOffsets.h"
#include "text/ReadableText.h"
#include "text/ReadableWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// UTF-16 code units of valid UTF-8: one per sequence, two for four bytes.
std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80 ? 1 : 0;
        units += byte >= 0xF0 ? 1 : 0;
    }
    return units;
}

// Texts with every kind of character next to every other: ASCII, two-,
// three- and four-byte UTF-8, noncharacters, stray and cut-off bytes, NUL and
// all line ends.
const std::vector<std::string> kSamples = {
    "QSO: 14000 CW\r\n"s,
    "J\xc3\xbcrgen \xe2\x82\xac\xf0\x9f\x93\xbb!"s,
    "\xf0\x9f\x98\x80\xf0\x9f\x98\x80"s,
    "caf\xe9\r\xc3\n\xe2\x82\r\n\xf0\x9f\x98"s,
    "\xef\xbf\xbe\xf0\x9f\xbf\xbf\xed\xa0\x80\xc0\xaf\x80\x80\xff"s,
    "\0a\0\xc3\0\xa9"s,
};

} // namespace

TEST(ReadableOffsets, CountTheUnitsOfTheReadableTextUpToEveryPosition)
{
    for (const std::string& bytes : kSamples) {
        for (std::size_t i = 0; i <= bytes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << ReadableFileName(bytes) << " at " << i);
            const std::size_t start = ReadableCharStart(bytes, i);
            ASSERT_LE(start, i);
            ASSERT_LE(i - start, 3u);
            // A character start: the readable text of the bytes before it is
            // the start of the readable text of all bytes.
            const std::string shownBefore = ReadableText(std::string_view(bytes).substr(0, start));
            EXPECT_EQ(ReadableText(bytes).substr(0, shownBefore.size()), shownBefore);
            const std::size_t units = Utf16Length(shownBefore);
            EXPECT_EQ(Utf16UnitsBetween(bytes, 0, i), units) << "a cut character is not counted";
            // Walking the units forward from the start, and back from the
            // end, comes to the same character start.
            const Utf16Walk forward = WalkUtf16Forward(bytes, 0, units, bytes.size());
            EXPECT_EQ(forward.position, start);
            EXPECT_EQ(forward.units, units);
            const std::size_t total = Utf16Length(ReadableText(bytes));
            const Utf16Walk back = WalkUtf16Back(bytes, bytes.size(), total - units, 0);
            EXPECT_EQ(back.position, start);
            EXPECT_EQ(back.units, total - units);
        }
    }
}

TEST(ReadableOffsets, AWalkThatWouldSplitASurrogatePairStopsAtTheCharacter)
{
    const std::string bytes = "a\xf0\x9f\x98\x80z"; // "a", U+1F600 (two units), "z"
    const Utf16Walk forward = WalkUtf16Forward(bytes, 0, 2, bytes.size());
    EXPECT_EQ(forward.position, 1u);
    EXPECT_EQ(forward.units, 1u);
    const Utf16Walk back = WalkUtf16Back(bytes, 6, 2, 0);
    EXPECT_EQ(back.position, 1u);
    EXPECT_EQ(back.units, 3u);
    EXPECT_EQ(WalkUtf16Forward(bytes, 0, 9, 5).position, 5u) << "never past the limit";
    EXPECT_EQ(WalkUtf16Back(bytes, 6, 9, 1).position, 1u) << "never before the floor";
}

TEST(ReadableChange, IsWhatTheReaderSeesChange)
{
    const struct {
        const char* name;
        std::string before;
        std::size_t position, removedLength;
        std::string inserted;
        std::size_t changedAt;
        std::string removed, added; // readable text
    } cases[] = {
        {"a letter typed", "QSO: \r\n", 5, 0, "K", 5, "", "K"},
        {"a line end typed", "ab", 1, 0, "\r\n", 1, "", "\r\n"},
        {"a four-byte character deleted", "a\xf0\x9f\x98\x80z"s, 1, 4, "", 1, "\xf0\x9f\x98\x80", ""},
        {"a selection replaced", "one two", 4, 3, "six", 4, "two", "six"},
        {"a stray byte completes a character", "x\xc3y"s, 2, 0, "\xa9", 1, "\xc3\x83", "\xc3\xa9"},
        {"a lead byte before a stray continuation", "x\xa9y"s, 1, 0, "\xc3", 1, "\xc2\xa9", "\xc3\xa9"},
        {"half a character taken away", "x\xc3\xa9y"s, 2, 1, "", 1, "\xc3\xa9", "\xc3\x83"},
        {"a character split by an insertion", "\xe2\x82\xac"s, 1, 0, "A", 0, "\xe2\x82\xac",
         "\xc3\xa2" "A\xe2\x80\x9a\xc2\xac"},
        {"a character made by a deletion", "\xe2\x82-\xac"s, 2, 1, "", 0, "\xc3\xa2\xe2\x80\x9a-\xc2\xac",
         "\xe2\x82\xac"},
        {"NUL and a lone CR", "a\0b"s, 1, 1, "\r", 1, "\0"s, "\r"},
        {"nothing changed but bytes", "abc", 1, 1, "b", 1, "b", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string after = c.before;
        after.replace(c.position, c.removedLength, c.inserted);
        const ReadableChange change =
            DescribeChange(after, c.position, std::string_view(c.before).substr(c.position, c.removedLength),
                           c.inserted.size());
        EXPECT_EQ(change.position, c.changedAt);
        EXPECT_EQ(change.removed, c.removed);
        EXPECT_EQ(change.inserted, c.added);
        // The reader's old text with the change applied is its new text.
        const std::string head = ReadableText(std::string_view(c.before).substr(0, change.position));
        std::string shown = ReadableText(c.before);
        ASSERT_EQ(shown.compare(head.size(), change.removed.size(), change.removed), 0);
        shown.replace(head.size(), change.removed.size(), change.inserted);
        EXPECT_EQ(shown, ReadableText(after));
    }
}

TEST(ReadableWords, AreTheRunsTheWordMovementStepsOver)
{
    const std::string text = "QSO: 14000  J\xc3\xbcrgen\xff_1\r\n\r\nEND\t\0:"s;
    const struct {
        std::size_t at;
        std::string word;
    } cases[] = {
        {0, "QSO"},      {2, "QSO"}, {3, ":"},    {4, " "},    {7, "14000"},
        {10, "  "},      {14, "J\xc3\xbcrgen\xff_1"s},         {23, "\r\n"}, {24, "\r\n"},
        {25, "\r\n"},    {27, "END"},  {30, "\t\0"s},           {31, ":"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const ByteRange word = WordAt(text, c.at);
        EXPECT_EQ(text.substr(word.start, word.end - word.start), c.word);
    }
    EXPECT_EQ(WordAt("\r", 0).end, 1u);
    EXPECT_EQ(WordAt("\n\n", 1).start, 1u) << "each lone LF is a line end of its own";
}
