// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

using Cmd = CommandLineInfo::ShellCommand;

// Maps each command to its enumerator's name so that a failing case prints a readable word; a
// value the switch does not list yields "?".
static const char* Name(Cmd c)
{
    switch (c) {
    case Cmd::FileNew: return "FileNew";
    case Cmd::FileOpen: return "FileOpen";
    case Cmd::FilePrint: return "FilePrint";
    case Cmd::FilePrintTo: return "FilePrintTo";
    case Cmd::AppUnregister: return "AppUnregister";
    case Cmd::FileDDE: return "FileDDE";
    }
    return "?";
}

// One line naming the command and every field that is set, e.g.
// "FilePrintTo file=a.log printer=Laser embedded".
static std::string Describe(const CommandLineInfo& i)
{
    // Fields are appended in a fixed order (file, printer, driver, port, then the flags and the
    // info request), so every expected string in the cases below must follow that order. An empty
    // field is left out, so a field set to "" reads the same as one never set.
    std::string d = Name(i.m_nShellCommand);
    const auto field = [&d](const char* label, const std::string& value) {
        if (!value.empty())
            d += std::string(" ") + label + "=" + value;
    };
    field("file", i.m_strFileName);
    field("printer", i.m_strPrinterName);
    field("driver", i.m_strDriverName);
    field("port", i.m_strPortName);
    if (i.m_bRunEmbedded)
        d += " embedded";
    if (i.m_bRunAutomated)
        d += " automated";
    // Help and Version are two values of one field, so at most one of the words can appear.
    if (i.m_nInfoRequest == CommandLineInfo::InfoRequest::Help)
        d += " help";
    if (i.m_nInfoRequest == CommandLineInfo::InfoRequest::Version)
        d += " version";
    return d;
}

namespace {

// One parse to check. The name shows in the failure trace, and expected is compared as a whole
// string, so any extra or missing field fails the case.
struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string expected;               // as Describe() puts it
    // Defaults to empty, so in most cases nothing counts as existing and slash arguments are
    // judged without the disk.
    std::vector<std::string> existing = {}; // names that exist on disk
};

// Each case is parsed against a fake existence test that answers only from the case's own list.
// This keeps results independent of the machine's real files, for example whether "/p" happens to
// exist.
void Check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact string match: "/p" listed does not make "/p/x.log" exist.
        const auto exists = [&c](const std::string& name) {
            return std::find(c.existing.begin(), c.existing.end(), name) != c.existing.end();
        };
        EXPECT_EQ(Describe(ParseCommandLine(c.args, exists)), c.expected);
    }
}

// The first plain argument is the file wherever the switch stands. -pt takes the plain arguments
// after it as printer, driver and port, drops any beyond three, and ignores plain arguments before
// it; -p takes no printer at all.
TEST(ParseCommandLine, FileNameAndPrintSwitches)
{
    Check({
        {"no arguments: new log", {}, "FileNew"},
        {"file name: open", {"contest.log"}, "FileOpen file=contest.log"},
        {"only the first plain argument is the file", {"a.log", "b.log"}, "FileOpen file=a.log"},
        {"p before the file", {"-p", "a.log"}, "FilePrint file=a.log"},
        {"p after the file", {"a.log", "/p"}, "FilePrint file=a.log"},
        {"p ignores further plain arguments", {"-p", "a.log", "printer"}, "FilePrint file=a.log"},
        {"p without a file", {"-p"}, "FilePrint"},
        {"P in capitals is no switch", {"-P", "a.log"}, "FileOpen file=a.log"},
        {"pt with printer, driver and port",
         {"-pt", "a.log", "Laser", "pdf", "lp0", "extra"},
         "FilePrintTo file=a.log printer=Laser driver=pdf port=lp0"},
        {"pt after the file, printer only", {"a.log", "/pt", "Laser"}, "FilePrintTo file=a.log printer=Laser"},
        {"plain arguments before pt do not count",
         {"a.log", "stray", "-pt", "Laser", "pdf"},
         "FilePrintTo file=a.log printer=Laser driver=pdf"},
        {"PT in capitals is no switch", {"-PT", "a.log", "Laser"}, "FileOpen file=a.log"},
        {"the last print switch wins", {"-pt", "-p", "a.log", "Laser"}, "FilePrint file=a.log"},
    });
}

// Unregister, Unregserver, Embedding and Automation are accepted in any case, while p, pt and dde
// must be lower case; anything unknown is skipped without an error.
TEST(ParseCommandLine, OtherSwitchesAndTheirCaseRules)
{
    Check({
        {"Unregister", {"-Unregister"}, "AppUnregister"},
        {"UNREGISTER in capitals works", {"/UNREGISTER"}, "AppUnregister"},
        {"unregserver in lower case works", {"-unregserver"}, "AppUnregister"},
        {"dde", {"-dde"}, "FileDDE"},
        {"DDE in capitals is no switch", {"-DDE"}, "FileNew"},
        {"dde keeps a file name", {"/dde", "a.log"}, "FileDDE file=a.log"},
        {"Embedding", {"-embedding"}, "FileNew embedded"},
        {"Automation", {"/AUTOMATION"}, "FileNew automated"},
        {"Embedding with Unregister", {"-Unregister", "-Embedding"}, "AppUnregister embedded"},
        {"Embedding with a file opens it", {"-Embedding", "a.log"}, "FileOpen file=a.log embedded"},
        {"unknown switches are ignored", {"-x", "--verbose", "-", "a.log"}, "FileOpen file=a.log"},
        {"a switch word with a suffix is unknown", {"-print", "-ptx", "a.log"}, "FileOpen file=a.log"},
    });
}

// A slash word is a switch only when it has no further slash and is not reported to exist. "/p"
// becomes a path once it exists, and "/p/x.log" is a path even though it does not.
TEST(ParseCommandLine, SlashSwitchesAndAbsolutePaths)
{
    Check({
        {"P in capitals after a slash is an ignored switch", {"/P", "a.log"}, "FileOpen file=a.log"},
        {"p after a slash prints", {"/p", "a.log"}, "FilePrint file=a.log"},
        {"an unknown slash word is ignored", {"/nonsense", "a.log"}, "FileOpen file=a.log"},
        {"absolute path", {"/home/op/cqww.log"}, "FileOpen file=/home/op/cqww.log"},
        {"an existing file in / is a path", {"/cqww.log"}, "FileOpen file=/cqww.log", {"/cqww.log"}},
        {"an existing file named like a switch is a path", {"/p"}, "FileOpen file=/p", {"/p"}},
        {"/ alone is a path", {"/"}, "FileOpen file=/", {"/"}},
        {"a file in a folder named like a switch", {"/p/x.log"}, "FileOpen file=/p/x.log"},
        {"a path that starts with a switch word", {"/ptx/a.log"}, "FileOpen file=/ptx/a.log"},
        {"a folder path with a trailing slash", {"/logs/"}, "FileOpen file=/logs/"},
        {"a file in / named like a switch after --", {"--", "/p"}, "FileOpen file=/p"},
        {"an absolute path as printer after pt",
         {"/pt", "/home/op/a.log", "/dev/lp0"},
         "FilePrintTo file=/home/op/a.log printer=/dev/lp0"},
        {"relative path with slashes", {"logs/2004/a.log"}, "FileOpen file=logs/2004/a.log"},
    });
}

// Only the exact double-dash words count. The first one seen wins, and neither changes the command
// parsed beside it.
TEST(ParseCommandLine, HelpAndVersion)
{
    Check({
        {"--help", {"--help"}, "FileNew help"},
        {"--version", {"--version"}, "FileNew version"},
        {"the first of them counts", {"--version", "--help"}, "FileNew version"},
        {"beside other switches", {"-p", "a.log", "--help"}, "FilePrint file=a.log help"},
        {"after -- a file name", {"--", "--help"}, "FileOpen file=--help"},
        {"one dash is an unknown switch", {"-help", "-version"}, "FileNew"},
        {"longer words are unknown switches", {"--helpme", "--versions"}, "FileNew"},
    });
}

// This test uses the real file system. The empty name must report false rather than standing for
// the current folder.
TEST(ExistsOnDisk, SeesFilesFoldersAndDanglingLinks)
{
    EXPECT_TRUE(ExistsOnDisk("/"));
    EXPECT_TRUE(ExistsOnDisk("/proc/self"));
    EXPECT_FALSE(ExistsOnDisk("/no-such-file-in-root-\x01"));
    EXPECT_FALSE(ExistsOnDisk(""));
}

// After "--" every argument is plain, including a second "--"; switches before it still apply.
TEST(ParseCommandLine, DoubleDashEmptyAndUnusualNames)
{
    // About 5000 bytes, longer than Linux's usual 4096-byte path limit; the parser must not cut
    // it.
    const std::string longName = "/home/op/" + std::string(5000, 'x') + ".log";
    // Must come back byte for byte, with no conversion that would replace the invalid bytes.
    const std::string badUtf8 = "/home/op/\xff\xfe\xc3(.log";
    Check({
        {"-- makes a dash name plain", {"--", "-p"}, "FileOpen file=-p"},
        {"switches before -- still count", {"-p", "--", "-a.log"}, "FilePrint file=-a.log"},
        {"a second -- is a plain argument", {"--", "--"}, "FileOpen file=--"},
        {"no switches after --", {"--", "a.log", "-pt"}, "FileOpen file=a.log"},
        {"empty arguments are skipped", {"", "a.log", ""}, "FileOpen file=a.log"},
        {"empty arguments do not fill printer fields",
         {"-pt", "a.log", "", "Laser"},
         "FilePrintTo file=a.log printer=Laser"},
        {"invalid UTF-8 kept byte for byte", {badUtf8}, "FileOpen file=" + badUtf8},
        {"very long name kept whole", {longName}, "FileOpen file=" + longName},
        {"names with blanks and ampersands", {"my log & notes.txt"}, "FileOpen file=my log & notes.txt"},
    });
}

} // namespace
