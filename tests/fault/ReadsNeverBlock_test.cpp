// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A regular file whose contents are not there yet (the kernel's log, a file
// behind a stuck driver) must give a message, never hold the program in a
// read. The preloaded library stands in for such a file: a read in
// non-blocking mode says "not yet", a read in blocking mode never returns,
// and the helper's watchdog turns that hang into a failure.
#include "Helper.h"

#include <gtest/gtest.h>

using namespace fault;

TEST(ReadsNeverBlock, ALogOrHeaderTemplateThatWouldBlockGivesAMessage)
{
    TempFolder folder;
    const std::string log = folder / "kmsg.log";
    WriteBytes(log, "QSO: waiting\r\n");
    WriteBytes(folder / "cabrhdr.txt", "START-OF-LOG: 3.0\r\n");
    ChildOptions options{FaultEnv(folder.Path(), "read", EAGAIN, 0)};
    options.watchdogSeconds = 20;

    {
        Child open({VORLISK_SAVE_HELPER, "open", log, "-"}, options);
        EXPECT_EQ(DescribeStatus(open.Finish()), "exit 0") << open.Output();
        EXPECT_EQ(open.Lines("vorlisk-fault: "), std::vector<std::string>{"read"}) << open.Output();
        EXPECT_EQ(open.Lines("MESSAGE: "),
                  std::vector<std::string>{log + " was not opened: reading it would wait for data that may never come."});
        EXPECT_EQ(open.Lines("NOT-OPENED").size(), 1u) << "the log shown must stay";
    }
    {
        Child made({VORLISK_SAVE_HELPER, "new", folder.Path(), "-"}, options);
        EXPECT_EQ(DescribeStatus(made.Finish()), "exit 0") << made.Output();
        EXPECT_EQ(made.Lines("vorlisk-fault: "), std::vector<std::string>{"read"}) << made.Output();
        EXPECT_EQ(made.Lines("MESSAGE: "),
                  std::vector<std::string>{"The header template cabrhdr.txt was not read: reading it would wait for "
                                           "data that may never come. The new log starts empty."});
        EXPECT_EQ(made.Lines("NEW "), std::vector<std::string>{"0"});
    }
    // Without the fault both read normally.
    Child open({VORLISK_SAVE_HELPER, "open", log, "-"});
    EXPECT_EQ(DescribeStatus(open.Finish()), "exit 0");
    EXPECT_EQ(open.Lines("OPENED "), std::vector<std::string>{"14"});
}
