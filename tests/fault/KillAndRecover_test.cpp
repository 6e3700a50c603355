// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program killed outright (SIGKILL) with unsaved work, and started
// again: what was typed more than a second before the kill and every contact
// come back, two programs never take each other's work, a log changed on disk
// meanwhile is not overwritten without asking, a damaged recovery file is
// named and set aside, and a kill in the middle of writing the copy leaves
// the copy before it whole.
#include "Child.h"
#include "TestFiles.h"

#include "files/RecoveryFolder.h"
#include "files/RecoveryRecord.h"
#include "log/LogLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace fault;

namespace {

const std::string kLog = "START-OF-LOG: 3.0\r\nCALLSIGN: DL0XX\r\n";
const std::string kTheirs = "QSO: 14000 CW 2004-04-10 2201 DL0XX         B   043    OK1XY         C   18     0\r\n";

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The sent serial numbers of the contact lines after `base`, in order; -1
// for anything after `base` that is not one whole contact line.
std::vector<int> Serials(const std::string& text, const std::string& base)
{
    std::vector<int> serials;
    if (text.compare(0, base.size(), base) != 0)
        return {-1};
    std::size_t at = base.size();
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            return serials.push_back(-1), serials;
        std::istringstream fields(text.substr(at, end - at));
        std::string word;
        std::vector<std::string> words;
        while (fields >> word)
            words.push_back(word);
        const bool whole = words.size() == 9 && words[0] == "QSO:" && words[4] == "2200" && words[8] == "0";
        serials.push_back(whole ? std::stoi(words[5]) : -1);
        at = end + 2;
    }
    return serials;
}

std::vector<int> OneTo(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

class KillAndRecover : public ::testing::Test {
public: // the cases of the table below drive the programs through these
    // The program with these arguments, its questions answered in turn
    // (e.g. "yes,no"); it has printed "ready".
    std::unique_ptr<Child> Start(const std::vector<std::string>& args, const std::string& answers = "")
    {
        std::vector<std::string> argv{VORLISK_RECOVERY_HELPER};
        argv.insert(argv.end(), args.begin(), args.end());
        ChildOptions options;
        options.extraEnv = {"XDG_STATE_HOME=" + state.Path(), "VORLISK_HELPER_ANSWERS=" + answers};
        auto child = std::make_unique<Child>(argv, options);
        EXPECT_TRUE(child->ReadUntilLine("ready")) << child->Output();
        return child;
    }

    static void Do(Child& child, const std::string& command, const std::string& reply)
    {
        child.Send(command + "\n");
        ASSERT_TRUE(child.ReadUntilLine(reply)) << command << ":\n" << child.Output();
    }

    static void Kill(Child& child)
    {
        ::kill(child.Pid(), SIGKILL);
        EXPECT_EQ(DescribeStatus(child.Finish()), "signal 9") << child.Output();
    }

    // The log text the program shows, its path and modified flag.
    struct Shown {
        std::string text, path;
        bool modified = false;
    };
    Shown Show(Child& child)
    {
        const std::string file = logs / "shown";
        Do(child, "state " + file, "state");
        Shown shown;
        shown.text = ReadBytes(file);
        const auto paths = child.Lines("path ");
        const auto flags = child.Lines("modified ");
        shown.path = paths.empty() ? "" : paths.back();
        shown.modified = !flags.empty() && flags.back() == "1";
        return shown;
    }

    std::vector<std::string> RecoveryFiles() const
    {
        std::vector<std::string> found;
        for (const std::string& name : ListFolder(state / "vorlisk"))
            if (name.size() > kRecoveryFileSuffix.size() &&
                name.compare(name.size() - kRecoveryFileSuffix.size(), std::string::npos, kRecoveryFileSuffix) == 0)
                found.push_back(state / "vorlisk" + "/" + name);
        return found;
    }

    static std::string Offer(const std::string& log) { return "Vorlisk found unsaved changes to " + log + " from "; }

    TempFolder logs;
    TempFolder state;
};

} // namespace

TEST_F(KillAndRecover, WhatWasTypedAndAddedComesBackAndNothingIsTakenOrOverwrittenUnasked)
{
    // One run: the first program (with the log open) is driven and killed,
    // the disk may change, and a second program starts with the answers.
    struct Run {
        std::string log;
        std::unique_ptr<Child> first, other;
    };
    struct Case {
        const char* name;
        std::function<void(KillAndRecover&, Run&)> beforeKill;
        std::function<void(KillAndRecover&, Run&)> beforeRestart;
        const char* answers;
        std::function<void(KillAndRecover&, Run&, Child& second)> check;
    };
    const Case cases[] = {
        {"killed a second after typing",
         [](KillAndRecover& t, Run& r) {
             t.Do(*r.first, "type CQ TEST ", "typed");
             Sleep(1500);
             t.Do(*r.first, "type XY", "typed"); // typed just before the kill: may be lost
         },
         nullptr, "yes",
         [](KillAndRecover& t, Run& r, Child& second) {
             EXPECT_NE(second.Output().find("MESSAGE: " + Offer(r.log)), std::string::npos) << second.Output();
             const Shown shown = t.Show(second);
             EXPECT_EQ(shown.text, "CQ TEST " + kLog);
             EXPECT_EQ(shown.path, r.log);
             EXPECT_TRUE(shown.modified);
             EXPECT_EQ(ReadBytes(r.log), kLog) << "the log is not touched before it is saved";
         }},
        {"killed right after Add QSO",
         [](KillAndRecover& t, Run& r) {
             t.Do(*r.first, "add 3", "added");
             Sleep(200); // far less than the second that typing waits
         },
         nullptr, "yes",
         [](KillAndRecover& t, Run&, Child& second) {
             EXPECT_EQ(Serials(t.Show(second).text, kLog), OneTo(3)) << second.Output();
         }},
        {"two programs at once",
         [](KillAndRecover& t, Run& r) {
             t.Do(*r.first, "type A", "typed");
             // A second program with a log of its own: offered nothing, its
             // own changes copied beside the first program's.
             WriteBytes(t.logs / "other.log", kLog);
             r.other = t.Start({t.logs / "other.log"});
             EXPECT_EQ(r.other->Lines("MESSAGE: "), std::vector<std::string>{});
             t.Do(*r.other, "type B", "typed");
             Sleep(1500);
             EXPECT_EQ(t.RecoveryFiles().size(), 2u);
         },
         nullptr, "yes",
         [](KillAndRecover& t, Run& r, Child& second) {
             // Only the dead program's work is offered; the living one's stays its own.
             EXPECT_EQ(second.Lines("MESSAGE: ").size(), 1u) << second.Output();
             EXPECT_NE(second.Output().find("MESSAGE: " + Offer(r.log)), std::string::npos);
             EXPECT_EQ(t.Show(second).text, "A" + kLog);
             // The other program ends normally, giving its changes up: its copy goes, and only then.
             EXPECT_EQ(t.RecoveryFiles().size(), 2u);
             t.Do(*r.other, "exit", "exited");
             EXPECT_EQ(t.RecoveryFiles().size(), 1u) << "the recovered log's copy, held by the second program";
             EXPECT_EQ(ReadBytes(t.logs / "other.log"), kLog);
         }},
        {"the log changed on disk meanwhile",
         [](KillAndRecover& t, Run& r) {
             t.Do(*r.first, "type OURS ", "typed");
             Sleep(1500);
         },
         [](KillAndRecover&, Run& r) { WriteBytes(r.log, kLog + kTheirs); },
         "yes,no,yes",
         [](KillAndRecover& t, Run& r, Child& second) {
             const std::string ask =
                 r.log + " has been changed by another program since it was opened or saved. Save anyway?";
             t.Do(second, "save", "saved");
             EXPECT_EQ(second.Lines("MESSAGE: ").back(), ask);
             EXPECT_EQ(ReadBytes(r.log), kLog + kTheirs) << "No keeps the other program's change";
             t.Do(second, "save", "saved");
             EXPECT_EQ(ReadBytes(r.log), "OURS " + kLog + "END-OF-LOG:\r\n") << "Yes saves";
         }},
        {"a cut recovery file",
         [](KillAndRecover& t, Run& r) {
             t.Do(*r.first, "type LOST", "typed");
             Sleep(1500);
         },
         [](KillAndRecover& t, Run&) {
             const auto files = t.RecoveryFiles();
             ASSERT_EQ(files.size(), 1u);
             const std::string bytes = ReadBytes(files[0]);
             WriteBytes(files[0], bytes.substr(0, bytes.size() / 2));
         },
         "yes",
         [](KillAndRecover& t, Run&, Child& second) {
             const std::string& out = second.Output();
             EXPECT_NE(out.find("MESSAGE: Vorlisk cannot recover unsaved changes from these files:\n\n" +
                                (t.state / "vorlisk") + "/contest.log."),
                       std::string::npos)
                 << out;
             EXPECT_NE(out.find(": it is cut short; it was moved to " + (t.state / "vorlisk/kept/contest.log.")),
                       std::string::npos);
             EXPECT_EQ(out.find(Offer("")), std::string::npos) << "nothing offered";
             EXPECT_EQ(t.Show(second).text, "") << "a new log (no header template here)";
             t.Do(second, "exit", "exited");
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run run;
        run.log = logs / "contest.log";
        WriteBytes(run.log, kLog);
        run.first = Start({run.log});
        c.beforeKill(*this, run);
        if (HasFatalFailure())
            return;
        Kill(*run.first);
        if (c.beforeRestart)
            c.beforeRestart(*this, run);
        auto second = Start({}, c.answers);
        c.check(*this, run, *second);
        // Clean up for the next case: every program gone, no copies left.
        second.reset();
        run.other.reset();
        std::filesystem::remove_all(state / "vorlisk");
    }
}

TEST_F(KillAndRecover, AKillWhileTheCopyIsWrittenLeavesTheCopyBeforeItWhole)
{
    constexpr int kKills = 50;
    // A large log makes each copy take a while, so that kills land inside one.
    std::string base = kLog;
    while (base.size() < 700 * 1024)
        base += "SOAPBOX: a long line of words that fills the log to make every copy a large one.\r\n";
    const std::string log = logs / "contest.log";
    WriteBytes(log, base);

    std::mt19937 random(20260410);
    std::uniform_int_distribution<int> delayMs(0, 400);
    int killsMidCopy = 0, mostContacts = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        auto child = Start({log});
        Do(*child, "add-forever", "adding");
        Sleep(delayMs(random));
        const bool unfinished = [&] {
            for (const std::string& name : ListFolder(state / "vorlisk"))
                if (name.front() == '.' && name.find(".recovery-tmp") != std::string::npos)
                    return true;
            return false;
        }();
        Kill(*child);
        killsMidCopy += unfinished ? 1 : 0;

        // What the next start finds: one whole copy with every contact up to
        // some point, or none yet; the unfinished one is cleared away.
        LeftoverRecoveries found = [&] {
            const char* saved = std::getenv("XDG_STATE_HOME");
            const std::string old = saved ? saved : "";
            ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
            LeftoverRecoveries f = ClaimLeftoverRecoveries(kMaxLogBytes);
            ::setenv("XDG_STATE_HOME", old.c_str(), 1);
            return f;
        }();
        ASSERT_EQ(found.unusable.size(), 0u) << "after kill " << kill << ": " << found.unusable[0].problem;
        ASSERT_LE(found.usable.size(), 1u);
        if (!found.usable.empty()) {
            const std::vector<int> serials = Serials(found.usable[0].record.text, base);
            ASSERT_EQ(serials, OneTo(static_cast<int>(serials.size()))) << "after kill " << kill;
            mostContacts = std::max(mostContacts, static_cast<int>(serials.size()));
        }
        for (const std::string& name : ListFolder(state / "vorlisk"))
            ASSERT_EQ(name.find(".recovery-tmp"), std::string::npos) << "left behind: " << name;
        found = LeftoverRecoveries();
        std::filesystem::remove_all(state / "vorlisk");
        EXPECT_EQ(ReadBytes(log), base) << "the log itself is never written by recovery";
    }
    std::cout << "[ figures  ] kills: " << kKills << ", of them while a copy was being written: " << killsMidCopy
              << ", most contacts in one copy: " << mostContacts << std::endl;
    EXPECT_GT(killsMidCopy, 0) << "no kill landed while a copy was written";
    EXPECT_GT(mostContacts, 0) << "no copy was ever finished";
}
