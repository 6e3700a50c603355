// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qso/TimeStep.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace {

// One step: the time and date before it, the direction passed to StepTime, and the strings
// expected after it.
struct StepCase {
    const char* name;
    std::string time;
    std::string date;
    int direction;
    std::string timeAfter;
    std::string dateAfter;
};
// Test names show the case name, not the bytes of the whole case.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }


class StepTimeTest : public ::testing::TestWithParam<StepCase> {};

// The cases show how a time is read. Blanks at the ends are trimmed, the first four characters are
// kept, and shorter values are padded with leading '0'. Each character counts as its code minus
// '0', and minutes = (c0*10 + c1)*60 + c2*10 + c3. For "2299" that is 22*60 + 99 = 1419; one step
// gives 1420, written as 23 hours 40 minutes, "2340". "9 3" becomes "09 3", giving 9*60 + (' ' -
// '0')*10 + 3 = 383, so one step gives "0624".
TEST_P(StepTimeTest, MovesTimeAndDate)
{
    const StepCase& c = GetParam();
    QsoRecord r;
    r.m_strTime = c.time;
    r.m_strDate = c.date;
    r.m_strSentCall = "DL1ABC";
    // A copy from before the step. Afterwards, time and date are put back into a copy of the
    // result, so that == checks every other field at once.
    const QsoRecord before = r;
    StepTime(r, c.direction);
    EXPECT_EQ(r.m_strTime, c.timeAfter);
    // Dates follow the cases: out-of-range fields carry over. "2004-99-99" is month 99 of 2004,
    // which is 98 months on, March 2012. Day 99 counted from March 1 is June 7, so one step
    // forward gives "2012-06-08". Only ten-character dates are moved; the eight- and
    // eleven-character cases stay as they are.
    EXPECT_EQ(r.m_strDate, c.dateAfter);
    // Nothing else in the record changes.
    QsoRecord rest = r;
    rest.m_strTime = before.m_strTime;
    rest.m_strDate = before.m_strDate;
    EXPECT_TRUE(rest == before);
}

// Forward subtracts 1440 once when the count reaches 1440 and moves the date on. Back adds 1440
// once when the count drops below 0 and moves the date back. "2400" is 1440, so forward gives
// 1441, then 1, "0001" on the next day. Back gives 1439, "2359" on the same day.
constexpr int kFwd = 1;
// Results are written digit by digit as '0' plus the digit, with division truncating toward zero.
// So out-of-range values give other characters: "9999" back is 6039 - 1 = 6038, which is 100 hours
// 38 minutes, and the hour tens digit 10 becomes ':' in ":038". "-1" padded to "00-1" reads ('-' -
// '0')*10 + 1 = -29, and forward gives -28, written "00.(".
constexpr int kBack = -1;

// Times: normalising, the positional formula, one correction per step, and
// characters that are not digits.
INSTANTIATE_TEST_SUITE_P(
    Time, StepTimeTest,
    ::testing::Values(
        StepCase{"Plain", "2200", "2004-06-01", kFwd, "2201", "2004-06-01"},
        StepCase{"PlainBack", "0001", "2004-06-01", kBack, "0000", "2004-06-01"},
        StepCase{"HourCarry", "2259", "x", kFwd, "2300", "x"},
        StepCase{"HourBorrow", "1000", "x", kBack, "0959", "x"},
        StepCase{"MinutesAboveFiftyNine", "2260", "x", kFwd, "2301", "x"},
        StepCase{"NinetyNineMinutes", "2299", "x", kFwd, "2340", "x"},
        StepCase{"Empty", "", "x", kFwd, "0001", "x"},
        StepCase{"OneDigit", "5", "x", kFwd, "0006", "x"},
        StepCase{"WhiteSpaceTrimmed", " \t930\r\n\v\f", "x", kFwd, "0931", "x"},
        StepCase{"InnerBlankNotTrimmed", "9 3", "x", kFwd, "0624", "x"},
        StepCase{"FiveDigitsKeepFirstFour", "12345", "x", kFwd, "1235", "x"},
        StepCase{"MidnightWrapsWithoutUsableDate", "2359", "2004-4-1", kFwd, "0000", "2004-4-1"},
        StepCase{"BackWrapsEightCharDateUnchanged", "0000", "2004-4-1", kBack, "2359", "2004-4-1"},
        StepCase{"NineNineNineNine", "9999", "2004-06-01", kFwd, "7640", "2004-06-02"},
        // Back from 1440 minutes or more stays on the same day; only a step
        // back before 0000 moves the date back.
        StepCase{"BackFrom2401StaysOnItsDay", "2401", "2004-12-31", kBack, "2400", "2004-12-31"},
        StepCase{"BackFrom2400", "2400", "2004-12-31", kBack, "2359", "2004-12-31"},
        StepCase{"BackFrom2399", "2399", "2004-12-31", kBack, "2438", "2004-12-31"},
        StepCase{"BackFrom9999", "9999", "2004-12-31", kBack, ":038", "2004-12-31"},
        StepCase{"ForwardFrom2400", "2400", "2004-12-31", kFwd, "0001", "2005-01-01"},
        // Mirror: forward from a negative minute count stays on the same day;
        // back from one passes midnight once.
        StepCase{"ForwardFromNegativeStaysOnItsDay", "0/00", "2004-01-01", kFwd, "00+'", "2004-01-01"},
        StepCase{"ForwardFromMinusOne", "-1", "2004-01-01", kFwd, "00.(", "2004-01-01"},
        StepCase{"BackFromNegative", "-1", "2004-01-01", kBack, "2330", "2003-12-31"},
        StepCase{"LettersFollowFormula", "ab12", "2004-06-01", kFwd, "c613", "2004-06-02"},
        // Bytes above 0x7F count as negative codes, whatever the platform's char.
        StepCase{"HighBytesSigned", "\xff\xff\xff\xff", "2004-06-01", kBack, "\xfc,00", "2004-05-31"},
        StepCase{"ZeroDirectionChangesNothing", " 5", "2004-06-01", 0, " 5", "2004-06-01"}),
    [](const auto& info) { return std::string(info.param.name); });

// Dates: read like "%4d-%2d-%2d", carried over like mktime, moved one
// Gregorian day, written as YYYY-MM-DD.
INSTANTIATE_TEST_SUITE_P(
    Date, StepTimeTest,
    ::testing::Values(
        StepCase{"NewYear", "2359", "2004-12-31", kFwd, "0000", "2005-01-01"},
        StepCase{"BackIntoLeapDay", "0000", "2004-03-01", kBack, "2359", "2004-02-29"},
        StepCase{"BackNoLeapDay", "0000", "2003-03-01", kBack, "2359", "2003-02-28"},
        StepCase{"CenturyNotLeap", "2359", "2100-02-28", kFwd, "0000", "2100-03-01"},
        StepCase{"FourCenturiesLeap", "2359", "2000-02-28", kFwd, "0000", "2000-02-29"},
        StepCase{"BackOverYearEnd", "0000", "2005-01-01", kBack, "2359", "2004-12-31"},
        StepCase{"Before1970", "2359", "1969-12-31", kFwd, "0000", "1970-01-01"},
        StepCase{"After2038", "2359", "2038-01-19", kFwd, "0000", "2038-01-20"},
        StepCase{"ShortFieldsTrailingBlank", "2359", "2004-4-10 ", kFwd, "0000", "2004-04-11"},
        StepCase{"LeadingBlanks", "2359", " 2004-4-10", kFwd, "0000", "2004-04-11"},
        StepCase{"BlankBeforeDay", "2359", "2004-04- 9", kFwd, "0000", "2004-04-10"},
        StepCase{"TrailingTextIgnored", "2359", "2004-4-1xy", kFwd, "0000", "2004-04-02"},
        StepCase{"MonthThirteen", "2359", "2004-13-01", kFwd, "0000", "2005-01-02"},
        StepCase{"DayZero", "2359", "2004-03-00", kFwd, "0000", "2004-03-01"},
        StepCase{"AprilThirtyOne", "2359", "2004-04-31", kFwd, "0000", "2004-05-02"},
        StepCase{"AprilThirtyOneBack", "0000", "2004-04-31", kBack, "2359", "2004-04-30"},
        StepCase{"MonthAndDayZero", "0000", "2004-00-00", kBack, "2359", "2003-11-29"},
        StepCase{"NegativeMonth", "2359", "2004--1-01", kFwd, "0000", "2003-11-02"},
        StepCase{"PlusSignCountsInWidth", "2359", "2004-+1-01", kFwd, "0000", "2004-01-02"},
        StepCase{"BigMonthAndDay", "2359", "2004-99-99", kFwd, "0000", "2012-06-08"},
        StepCase{"DottedDateUnchanged", "2359", "31.12.2004", kFwd, "0000", "31.12.2004"},
        StepCase{"NoDayUnchanged", "2359", "2004-04-xx", kFwd, "0000", "2004-04-xx"},
        StepCase{"FiveDigitYearUnchanged", "2359", "20040-4-01", kFwd, "0000", "20040-4-01"},
        StepCase{"SignWithoutDigitUnchanged", "2359", "2004-04-+x", kFwd, "0000", "2004-04-+x"},
        StepCase{"ElevenCharsUnchanged", "2359", "2004-12-31 ", kFwd, "0000", "2004-12-31 "},
        StepCase{"SmallYearZeroFilled", "2359", "0999-12-31", kFwd, "0000", "1000-01-01"},
        StepCase{"YearZero", "0000", "0001-01-01", kBack, "2359", "0000-12-31"},
        // Years outside 0..9999 are written as plain signed numbers.
        StepCase{"PastYear9999", "2359", "9999-12-31", kFwd, "0000", "10000-01-01"},
        StepCase{"BeforeYearZero", "0000", "0000-01-01", kBack, "2359", "-1-12-31"},
        StepCase{"NegativeYear", "2359", "-999-01-01", kFwd, "0000", "-999-01-02"}),
    [](const auto& info) { return std::string(info.param.name); });

// One correction by 1440 per step: an odd time comes back into range over
// several steps, moving the date on each.
TEST(StepTime, OddTimeMovesDateOnEachStep)
{
    QsoRecord r;
    r.m_strTime = "9999";
    r.m_strDate = "2004-12-31";
    // "9999" is 99*60 + 99 = 6039 minutes. One step gives 6040, and a single 1440 comes off,
    // leaving 4600, which is 76 hours 40 minutes; the date moves once.
    StepTime(r, 1);
    EXPECT_EQ(r.m_strTime, "7640");
    EXPECT_EQ(r.m_strDate, "2005-01-01");
    // 4600 + 1 - 1440 = 3161, which is 52 hours 41 minutes, and the date moves again.
    StepTime(r, 1);
    EXPECT_EQ(r.m_strTime, "5241");
    EXPECT_EQ(r.m_strDate, "2005-01-02");
}

TEST(StepTime, ForwardThenBackRestoresTimeAndDate)
{
    // Each date sits at a month or year end or a leap day, where the forward step carries over
    // into the next month or year.
    for (const char* date : {"2004-02-28", "2004-02-29", "2004-12-31", "2003-02-28"}) {
        QsoRecord r;
        r.m_strTime = "2359";
        r.m_strDate = date;
        StepTime(r, 1);
        StepTime(r, -1);
        EXPECT_EQ(r.m_strTime, "2359");
        EXPECT_EQ(r.m_strDate, date);
    }
}

} // namespace
