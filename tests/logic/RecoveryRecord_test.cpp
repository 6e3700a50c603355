// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The recovery file's form: every record comes back exactly, whatever bytes
// its path and text hold, and nothing but a whole record is ever taken for
// one.
#include "files/RecoveryRecord.h"
#include "log/LogLimits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixed process number and time let every test check that they came back. When stamped, every
// stamp field is set, with the inode at the largest unsigned 64-bit value and nanoseconds at
// 999999999, so a round trip must keep full-width values. When unstamped, the stamp keeps its
// default, and the head then writes "stamp -".
RecoveryRecord Record(std::string path, std::string text, bool stamped)
{
    RecoveryRecord r;
    r.processId = 4242;
    r.time = 1746385985;
    r.documentPath = std::move(path);
    r.text = std::move(text);
    if (stamped) {
        r.documentStamp.valid = true;
        r.documentStamp.device = 2049;
        r.documentStamp.inode = 18446744073709551615ull;
        r.documentStamp.size = 83000;
        r.documentStamp.mtimeSeconds = 1746380000;
        r.documentStamp.mtimeNanoseconds = 999999999;
    }
    return r;
}

// A recovery file is the head followed directly by the raw text with nothing after it. The parser
// reads exactly this form, and the text being last is what the tail check below relies on.
std::string FileOf(const RecoveryRecord& r) { return RecoveryFileHead(r) + r.text; }

} // namespace

TEST(RecoveryRecord, EveryRecordComesBackExactly)
{
    // The explicit lengths keep NUL bytes inside the awkward path and text, and both also hold CR
    // and LF. The fourth text imitates head lines, so the parser must take the text length from
    // the head rather than scan for fields. The largest log sits exactly at the limit passed to
    // the parser.
    const struct {
        const char* name;
        RecoveryRecord record;
    } cases[] = {
        {"a saved log", Record("/home/op/contest.log", "START-OF-LOG: 3.0\r\nQSO: 14000 CW\r\n", true)},
        {"a log never saved, empty", Record("", "", false)},
        {"awkward bytes in path and text",
         Record(std::string("/logs/caf\xe9\nline\r.log", 21), std::string("\0\r\n\xff\xc0\xaf\nEND\n", 12), true)},
        {"the text ends in what looks like header lines", Record("/a", "\ntext 5\nabcde", false)},
        {"the largest log", Record("/big.log", std::string(kMaxLogBytes, 'Q'), true)},
    };
    for (const auto& c : cases) {
        const std::string bytes = FileOf(c.record);
        const ParsedRecovery parsed = ParseRecoveryFile(bytes, kMaxLogBytes);
        ASSERT_TRUE(parsed.ok) << c.name << ": " << parsed.problem;
        const RecoveryRecord& r = parsed.record;
        EXPECT_EQ(r.processId, 4242) << c.name;
        EXPECT_EQ(r.time, 1746385985) << c.name;
        EXPECT_EQ(r.documentPath, c.record.documentPath) << c.name;
        EXPECT_TRUE(r.documentStamp == c.record.documentStamp) << c.name;
        EXPECT_TRUE(r.text == c.record.text) << c.name;
        // The text is the file's end, so `tail -c` gives the log back by hand.
        EXPECT_EQ(bytes.substr(bytes.size() - c.record.text.size()), c.record.text) << c.name;
    }
}

// Every proper prefix, from one byte to one short of whole, must give the same cut-short reason,
// and never "damaged" or success. Length 0 is left out because an empty file has its own reason.
// The path holds a newline and the text holds NUL, CR and LF, so cuts fall inside them too.
TEST(RecoveryRecord, EveryCutIsToldFromAWholeFile)
{
    const std::string whole = FileOf(Record("/home/op/a\nb.log", std::string("QSO\0\r\n", 6), true));
    for (std::size_t length = 1; length < whole.size(); ++length) {
        const ParsedRecovery parsed = ParseRecoveryFile(std::string_view(whole).substr(0, length), kMaxLogBytes);
        EXPECT_FALSE(parsed.ok) << "cut to " << length << " bytes";
        EXPECT_EQ(parsed.problem, "it is cut short") << "cut to " << length << " bytes";
    }
}

TEST(RecoveryRecord, AnythingButOneWholeRecordIsRefusedWithItsReason)
{
    // The good file has path "/l", text "abc" and no stamp, so its head contains "path 2", "text
    // 3" and "stamp -", which the cases edit.
    const std::string good = FileOf(Record("/l", "abc", false));
    // The lambda edits one copy of the good file, at the first place where from occurs, which must
    // be present.
    const auto replaced = [&good](std::string_view from, std::string_view to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"empty", "", "it is empty"},
        {"another file", "START-OF-LOG: 3.0\r\n", "it is not a Vorlisk recovery file"},
        {"a later version", replaced("recovery 1", "recovery 2"), "it is not a Vorlisk recovery file"},
        {"a byte after the text", good + "x", "it has more bytes than its text"},
        {"no process number", replaced("process 4242", "process x"), "it is damaged"},
        {"a negative length", replaced("text 3", "text -3"), "it is damaged"},
        {"a number written otherwise", replaced("text 3", "text 03"), "it is damaged"},
        {"a field missing", replaced("time 1746385985\n", ""), "it is damaged"},
        {"a stamp with a part missing", replaced("stamp -", "stamp 1 2 3 4"), "it is damaged"},
        {"a stamp with a blank after it", replaced("stamp -", "stamp 1 2 3 4 5 "), "it is damaged"},
        {"no line end after the path", replaced("/l\ntext", "/lXtext"), "it is damaged"},
        {"a text larger than a log", replaced("text 3", "text " + std::to_string(kMaxLogBytes + 1)),
         "its text is too large"},
        {"a path longer than any", replaced("path 2", "path 99999999"), "it is damaged"},
    };
    // Malformed numbers, including a leading zero or minus, a missing field, a stamp with the
    // wrong number of parts or a blank after it, and an oversized path length all count as
    // "damaged". Only a text length over the limit gets its own reason.
    for (const auto& c : cases) {
        const ParsedRecovery parsed = ParseRecoveryFile(c.bytes, kMaxLogBytes);
        EXPECT_FALSE(parsed.ok) << c.name;
        EXPECT_EQ(parsed.problem, c.problem) << c.name;
    }
}
