// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "log/HeaderTemplate.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// One row holds a name for the test, the bytes of the template file and the log text expected from
// them.
struct ParseCase {
    const char* name;
    std::string file;
    std::string log;
};
// Test names show the case name, not the bytes of the whole case.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }


class ParseHeaderTemplateTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseHeaderTemplateTest, TurnsFileBytesIntoCrLfLines)
{
    EXPECT_EQ(ParseHeaderTemplate(GetParam().file), GetParam().log);
}

// Three rows that differ only in their line ends all expect this text.
const std::string kThreeLines = "START-OF-LOG: 3.0\r\nCALLSIGN: DL1ABC\r\nCONTEST: X\r\n";

// Each instance is named after its case name, so names must be unique and valid identifiers. As an
// example, LoneCrStaysInLine takes a\rb\nc\r: the first CR is kept inside its line, and the last
// line, having no LF, keeps its CR and gets CR LF added.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseHeaderTemplateTest,
    ::testing::Values(
        ParseCase{"CrLfFile", "START-OF-LOG: 3.0\r\nCALLSIGN: DL1ABC\r\nCONTEST: X\r\n", kThreeLines},
        ParseCase{"LfFile", "START-OF-LOG: 3.0\nCALLSIGN: DL1ABC\nCONTEST: X\n", kThreeLines},
        ParseCase{"NoFinalLineEnd", "START-OF-LOG: 3.0\nCALLSIGN: DL1ABC\r\nCONTEST: X", kThreeLines},
        ParseCase{"EmptyFile", "", ""},
        ParseCase{"OneEmptyLine", "\n", "\r\n"},
        ParseCase{"EmptyLinesKept", "a\n\n\r\nb\n", "a\r\n\r\n\r\nb\r\n"},
        ParseCase{"LoneCrStaysInLine", "a\rb\nc\r", "a\rb\r\nc\r\r\n"},
        ParseCase{"CrBeforeCrLfStays", "a\r\r\n", "a\r\r\n"},
        ParseCase{"CtrlZEndsFile", "a\nb\x1A" "c\nd\n", "a\r\nb\r\n"},
        ParseCase{"CtrlZFirstByte", "\x1A" "a\n", ""},
        ParseCase{"CtrlZAfterLineEnd", "a\r\n\x1A", "a\r\n"},
        // A NUL is an ordinary byte of its line: the rest of the line stays.
        ParseCase{"NulKeepsRestOfLine", "a\0b\nc\n"s, "a\0b\r\nc\r\n"s},
        ParseCase{"InvalidUtf8Kept", "\xff\xc3\n\xe4\n", "\xff\xc3\r\n\xe4\r\n"},
        ParseCase{"MarkerTakenUnchanged", "X: END-OF-LOG:\n", "X: END-OF-LOG:\r\n"},
        ParseCase{"LongLineWhole", std::string(1000, 'x') + "\n" + std::string(300, 'y'),
                  std::string(1000, 'x') + "\r\n" + std::string(300, 'y') + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs each test in a fresh temporary directory as the current directory and
// puts the old current directory back afterwards.
class LoadHeaderTemplateTest : public ::testing::Test {
protected:
    // LoadHeaderTemplate reads kHeaderTemplateFileName from the current folder, so each test makes
    // a fresh folder current.
    void SetUp() override
    {
        m_oldCwd = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "vorlisk-hdr-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::current_path(m_dir);
    }

    void TearDown() override
    {
        // The old folder is made current before the temporary one is removed, since the test is
        // still standing in it. The error_code form keeps a failed removal from throwing out of
        // TearDown.
        fs::current_path(m_oldCwd);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // Binary mode writes the given bytes, NUL and Ctrl-Z included, without change.
    static void WriteTemplate(const std::string& bytes)
    {
        std::ofstream out(kHeaderTemplateFileName, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    fs::path m_oldCwd;
    fs::path m_dir;
};

TEST_F(LoadHeaderTemplateTest, ReadsFileFromCurrentDirectory)
{
    // The NUL stays within its line, and the bytes after Ctrl-Z are dropped.
    WriteTemplate("START-OF-LOG: 3.0\nX: a\0b\n\x1Ajunk"s);
    EXPECT_EQ(LoadHeaderTemplate(), "START-OF-LOG: 3.0\r\nX: a\0b\r\n"s);
}

TEST_F(LoadHeaderTemplateTest, FileElsewhereIsNotFound)
{
    WriteTemplate("A\n");
    fs::create_directory("other");
    // The file is now in the parent folder, which is not searched.
    fs::current_path("other");
    EXPECT_EQ(LoadHeaderTemplate(), "");
}

TEST_F(LoadHeaderTemplateTest, EmptyFileGivesEmptyLog)
{
    WriteTemplate("");
    EXPECT_EQ(LoadHeaderTemplate(), "");
}

TEST_F(LoadHeaderTemplateTest, FolderWithTheNameGivesEmptyLog)
{
    // A folder, a FIFO or a dangling link under the template's name each give an empty log rather
    // than an error.
    fs::create_directory(kHeaderTemplateFileName);
    EXPECT_EQ(LoadHeaderTemplate(), "");
}

// A FIFO with no writer would block a plain open or read forever.
TEST_F(LoadHeaderTemplateTest, FifoWithTheNameGivesEmptyLogWithoutBlocking)
{
    ASSERT_EQ(::mkfifo(kHeaderTemplateFileName, 0600), 0);
    EXPECT_EQ(LoadHeaderTemplate(), "");
}

TEST_F(LoadHeaderTemplateTest, DanglingSymlinkGivesEmptyLog)
{
    fs::create_symlink("nowhere.txt", kHeaderTemplateFileName);
    EXPECT_EQ(LoadHeaderTemplate(), "");
}

// A file larger than any template is read up to the cap only.
TEST_F(LoadHeaderTemplateTest, OversizedFileReadUpToCap)
{
    WriteTemplate(std::string(kMaxHeaderTemplateBytes + 100, 'a'));
    const std::string log = LoadHeaderTemplate();
    // The first kMaxHeaderTemplateBytes bytes form one line with no line end, so CR LF is added to
    // it. With a cap of 8, for example, the result would be 8 bytes of a plus 2, making 10 in all.
    ASSERT_EQ(log.size(), kMaxHeaderTemplateBytes + 2);
    EXPECT_EQ(log.substr(log.size() - 3), "a\r\n");
}

} // namespace
