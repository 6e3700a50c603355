// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A log with two names is rewritten in its own file. Every step of that can
// fail (the write, the cut to length, the sync, and then the writing back of
// the old bytes), and so can the recovery copy made first; the program can
// also be killed in the middle. Whatever happens the log holds exactly its
// old bytes or its new ones, or, where even writing back failed or the
// program died mid-write, the recovery copy holds the old log whole and the
// operator is told where it is.
#include "Generation.h"
#include "Helper.h"

#include "files/RecoveryCopy.h"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <random>
#include <sys/stat.h>

using namespace fault;

namespace {

// A log and a second name for it, in `folder`.
std::string LinkedLog(const TempFolder& folder, const std::string& bytes)
{
    // The second name is what makes the helper rewrite the log in its own file rather than replace
    // it, and it lets the tests check that both names still show the same bytes afterwards.
    const std::string target = folder / "contest.log";
    WriteBytes(target, bytes);
    ::link(target.c_str(), (folder / "second-name.log").c_str());
    return target;
}

// The recovery copies in a state folder (finished ones only).
std::vector<std::string> Copies(const TempFolder& state)
{
    // Only names strictly longer than kRecoveryCopySuffix and ending with it count, so unfinished
    // copies with another ending are left out. Full paths are returned so they can be compared
    // with the paths named in messages and by LeftoverRecoveryCopies.
    std::vector<std::string> found;
    for (const std::string& name : ListFolder(state / "vorlisk")) {
        if (name.size() > kRecoveryCopySuffix.size() &&
            name.compare(name.size() - kRecoveryCopySuffix.size(), std::string::npos, kRecoveryCopySuffix) == 0)
            found.push_back(state / "vorlisk" + "/" + name);
    }
    return found;
}

mode_t ModeOf(const std::string& path)
{
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type; a failed stat
    // gives 0, so a missing file fails the mode checks instead of stopping the test.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

TEST(InPlaceSave, EveryFailingStepLeavesTheOldBytesAndTheNextSaveWorks)
{
    struct Sizes {
        const char* name;
        std::size_t oldSize, newSize;
    };
    // Growing and shrinking: the cut to length matters for the second.
    const Sizes sizes[] = {{"growing", 5000, 300 * 1024}, {"shrinking", 300 * 1024, 5000}};
    struct Fault {
        const char* call;
        int err;
        std::size_t after;
        std::string message;
    };
    // ENOSPC and EFBIG are expected to read as a full disk and EIO as a hardware error. With after
    // set to 4096 or 3000, part of the new bytes reaches the file before the write fails, so the
    // writing back has real damage to undo.
    const Fault faults[] = {
        {"write", ENOSPC, 0, kDiskFull},
        {"write", ENOSPC, 4096, kDiskFull},
        {"write", EIO, 3000, kHardIo},
        {"truncate", EIO, 0, kHardIo},
        {"truncate", EFBIG, 0, kDiskFull},
        {"fsync", EIO, 0, kHardIo},
        {"fsync", ENOSPC, 0, kDiskFull},
    };
    // Two sizes times seven faults gives fourteen runs, each with fresh folders so that no run
    // sees another's files.
    for (const Sizes& z : sizes) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(z.name) + ", " + f.call + " errno " + std::to_string(f.err) + " after " +
                         std::to_string(f.after));
            TempFolder folder, state, sources;
            // The old log already ends with the end-of-log line; the new source does not, because
            // a save adds it, hence newLog + kEnd in the checks below.
            const std::string oldLog = AwkwardBytes(7, z.oldSize) + kEnd;
            const std::string newLog = AwkwardBytes(8, z.newSize);
            const std::string source = sources / "source.bin";
            WriteBytes(source, newLog);
            const std::string target = LinkedLog(folder, oldLog);
            // Taken before the helper starts, to be compared with the listing made while the
            // failed save waits: no temporary file may exist at that moment.
            const auto before = ListFolder(folder.Path());

            // The fault fires once: writing the old bytes back then works.
            const HelperRun run =
                RunHelper("save", folder.Path(), target, source,
                          {FaultEnv(folder.Path(), f.call, f.err, f.after, state.Path(), {"VORLISK_FAULT_COUNT=1"})});
            EXPECT_EQ(DescribeStatus(run.status), "exit 3") << run.output;
            // VORLISK_FAULT_COUNT=1 lets the fault fire once, so exactly one injected call is
            // expected, and the writing back after it goes through.
            EXPECT_EQ(run.injected, std::vector<std::string>{f.call}) << run.output;
            EXPECT_EQ(run.messages, std::vector<std::string>{Expand(f.message, target)});
            // Read while the helper is paused at FAILED, before "go" lets it retry, so this is the
            // state a crash at that point would leave.
            EXPECT_EQ(Difference(run.targetAfterFailure, oldLog), "");
            EXPECT_EQ(run.folderAfterFailure, before);
            // A recovery copy is made before the rewrite; once the old bytes are back it has to be
            // gone.
            EXPECT_EQ(Copies(state), std::vector<std::string>{}) << "the old bytes are back: no copy is needed";
            EXPECT_EQ(run.retry, "ok") << run.output;
            EXPECT_EQ(Difference(ReadBytes(target), newLog + kEnd), "");
            EXPECT_EQ(Difference(ReadBytes(folder / "second-name.log"), newLog + kEnd), "");
            // Not even an unfinished copy may be left in the state folder after the successful
            // retry.
            EXPECT_EQ(ListFolder(state / "vorlisk"), std::vector<std::string>{});
        }
    }
}

TEST(InPlaceSave, WhenTheOldBytesCannotBeWrittenBackTheRecoveryCopyKeepsThem)
{
    struct Fault {
        const char* call;
        int err;
        std::size_t after;
        std::string message;
    };
    const Fault faults[] = {
        {"write", EIO, 4096, kHardIo},
        {"truncate", EIO, 0, kHardIo},
        {"fsync", EIO, 0, kHardIo},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(std::string(f.call));
        TempFolder folder, state, sources;
        const std::string oldLog = AwkwardBytes(9, 200 * 1024) + kEnd;
        const std::string newLog = AwkwardBytes(10, 100 * 1024);
        const std::string source = sources / "source.bin";
        WriteBytes(source, newLog);
        const std::string target = LinkedLog(folder, oldLog);

        // The fault fires every time, the writing back included.
        const HelperRun run =
            RunHelper("save", folder.Path(), target, source, {FaultEnv(folder.Path(), f.call, f.err, f.after, state.Path())});
        EXPECT_EQ(DescribeStatus(run.status), "exit 3") << run.output;
        const std::vector<std::string> copies = Copies(state);
        // ASSERT rather than EXPECT, so that copies[0] below is only read when exactly one copy
        // exists.
        ASSERT_EQ(copies.size(), 1u) << run.output;
        EXPECT_EQ(run.messages, std::vector<std::string>{Expand(f.message, target) +
                                                         " Its old contents could not be put back; they are kept in " +
                                                         copies[0] + "."});
        EXPECT_EQ(Difference(ReadBytes(copies[0]), oldLog), "") << "the copy must hold the old log whole";
        // The copy holds a whole log, so only its owner may read it, and the folder it sits in is
        // closed to everyone else.
        EXPECT_EQ(ModeOf(copies[0]), 0600u);
        EXPECT_EQ(ModeOf(state / "vorlisk"), 0700u);
        // The operator keeps the text in the window and saves again.
        EXPECT_EQ(run.retry, "ok") << run.output;
        EXPECT_EQ(Difference(ReadBytes(target), newLog + kEnd), "");
        // Even after the retry succeeds, the copy named in the message must still exist for the
        // operator to find.
        EXPECT_EQ(Copies(state), copies) << "a copy the operator was told about stays";
    }
}

TEST(InPlaceSave, WithoutARecoveryCopyNothingIsWritten)
{
    const std::string oldLog = "OLD LOG\r\n" + kEnd;
    const std::string newLog = "NEW LOG\r\n";
    const std::string prefix = " was not saved: it has to be rewritten in place, and no recovery copy of its old "
                               "contents could be made first. ";
    const std::string suffix = " The file is unchanged.";
    struct Case {
        const char* name;
        // Spoils the state folder; returns the cause the message must name.
        std::function<std::string(const std::string& state)> spoil;
        // The saver runs as an ordinary user; root would pass the 0500 mode in the unwritable
        // case.
        bool asOrdinaryUser = false;
        // The test process, running as root, makes a 0777 folder that the ordinary-user saver does
        // not own.
        bool needsAnotherUser = false; // the state folder is someone else's
        bool retryWorks = false;       // the fault was only the library's
    };
    const Case cases[] = {
        {"the state folder is a file",
         [](const std::string& s) {
             WriteBytes(s + "/vorlisk", "not a folder");
             return s + "/vorlisk is not a folder.";
         }},
        {"the state folder is a link",
         [](const std::string& s) {
             ::mkdir((s + "/elsewhere").c_str(), 0700);
             ::symlink("elsewhere", (s + "/vorlisk").c_str());
             return s + "/vorlisk is not a folder.";
         }},
        {"the state folder is not writable",
         [](const std::string& s) {
             ::mkdir((s + "/vorlisk").c_str(), 0500);
             ::chown((s + "/vorlisk").c_str(), OrdinaryUid(), OrdinaryGid());
             return "Access to " + s + "/vorlisk was denied.";
         },
         true},
        {"the state folder belongs to another user",
         [](const std::string& s) {
             ::mkdir((s + "/vorlisk").c_str(), 0777);
             ::chmod((s + "/vorlisk").c_str(), 0777);
             return s + "/vorlisk belongs to another user.";
         },
         true, true},
        {"the base folder cannot be made",
         [](const std::string& s) {
             WriteBytes(s + "/file", "x");
             return s + "/file is not a folder.";
         }},
    };
    // Case names that could not run are joined with "; "; the other cases still run, and the test
    // is skipped at the end, naming them.
    std::string notTested;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsAnotherUser && !CanMakeFilesOfAnotherUser()) {
            notTested += std::string(notTested.empty() ? "" : "; ") + c.name;
            continue;
        }
        TempFolder folder, state, sources;
        // Folders 0755 and the source 0644, so that a saver dropped to an ordinary user can reach
        // the log and read the source.
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(sources.Path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(state.Path().c_str(), 0755), 0);
        const std::string source = sources / "source.bin";
        WriteBytes(source, newLog);
        ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
        const std::string target = LinkedLog(folder, oldLog);
        // The ordinary user has to own the log and its folder, so that only the state folder can
        // stop the save.
        if (c.asOrdinaryUser) {
            ASSERT_EQ(::chown(folder.Path().c_str(), OrdinaryUid(), OrdinaryGid()), 0);
            ASSERT_EQ(::chown(target.c_str(), OrdinaryUid(), OrdinaryGid()), 0);
        }
        const std::string cause = c.spoil(state.Path());
        // Only the base-folder case moves XDG_STATE_HOME, to state/file/state, a path below the
        // regular file its spoil step wrote.
        const std::string base = std::string(c.name) == "the base folder cannot be made" ? state / "file/state"
                                                                                          : state.Path();
        ChildOptions options;
        options.asOrdinaryUser = c.asOrdinaryUser;
        options.extraEnv = {"XDG_STATE_HOME=" + base};
        const HelperRun run = RunHelper("save", folder.Path(), target, source, options);
        EXPECT_EQ(DescribeStatus(run.status), "exit 3") << run.output;
        EXPECT_EQ(run.messages, std::vector<std::string>{target + prefix + cause + suffix});
        EXPECT_EQ(run.targetAfterFailure, oldLog);
        EXPECT_EQ(ReadBytes(folder / "second-name.log"), oldLog);
        // Nothing may have been written: both names hold the old bytes and no temporary file sits
        // next to them.
        EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"contest.log", "second-name.log"}));
    }
    if (!notTested.empty())
        GTEST_SKIP() << "SKIPPED LOUDLY: not tested without root, who alone can give the saver a folder of "
                        "another user: "
                     << notTested;
}

TEST(InPlaceSave, AFullDiskDuringTheRecoveryCopyWritesNothing)
{
    TempFolder folder, state, sources;
    const std::string oldLog = AwkwardBytes(11, 50000) + kEnd;
    const std::string newLog = "NEW LOG\r\n";
    const std::string source = sources / "source.bin";
    WriteBytes(source, newLog);
    const std::string target = LinkedLog(folder, oldLog);
    // Made beforehand with mode 0700, the mode the earlier test checks the recovery folder has.
    ASSERT_EQ(::mkdir((state / "vorlisk").c_str(), 0700), 0);

    // The disk that holds the state folder fills up 8 KiB into the copy.
    const HelperRun run =
        RunHelper("save", folder.Path(), target, source, {FaultEnv(state / "vorlisk", "write", ENOSPC, 8192, state.Path())});
    EXPECT_EQ(DescribeStatus(run.status), "exit 3") << run.output;
    EXPECT_EQ(run.injected, std::vector<std::string>{"write"});
    ASSERT_EQ(run.messages.size(), 1u);
    // The copy's full name has a middle part the test does not fix, so the message is checked by
    // its start and by the ending found further on.
    const std::string start = target + " was not saved: it has to be rewritten in place, and no recovery copy of "
                                       "its old contents could be made first. Disk full while accessing " +
                              state / "vorlisk/.contest.log.";
    EXPECT_EQ(run.messages[0].substr(0, start.size()), start);
    EXPECT_NE(run.messages[0].find(".before-save.unfinished. The file is unchanged."), std::string::npos)
        << run.messages[0];
    EXPECT_EQ(run.targetAfterFailure, oldLog);
    // The partly written copy must be removed, leaving the state folder empty.
    EXPECT_EQ(ListFolder(state / "vorlisk"), std::vector<std::string>{}) << "the cut copy must go";
    EXPECT_EQ(run.retry, "ok");
    EXPECT_EQ(ReadBytes(target), newLog + kEnd);
}

TEST(InPlaceSave, AKillInTheMiddleLeavesTheOldLogWholeInTheRecoveryCopy)
{
    constexpr int kKills = 150;
    TempFolder folder, state;
    const std::string target = LinkedLog(folder, GenerationBytes(0));
    // Slow writes into the log's folder (4 KiB at a time) so that kills land
    // inside the rewrite, not only in the syncs around it.
    const std::vector<std::string> env = FaultEnv(folder.Path(), "slowwrite", 0, 0, state.Path());

    // A fixed seed repeats the same delays on each run, though where a kill lands still depends on
    // timing.
    std::mt19937 random(20240411);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    std::int64_t lastGen = 0;
    int killsMidWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // Each helper starts at the generation after the last one seen whole, so the generations
        // keep rising across kills and a step back can be caught.
        Child child({VORLISK_SAVE_HELPER, "loop", target, std::to_string(lastGen + 1)}, {env});
        ASSERT_TRUE(child.ReadUntilLine("ready")) << child.Output();
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ::kill(child.Pid(), SIGKILL);
        ASSERT_EQ(DescribeStatus(child.Finish()), "signal 9") << child.Output();

        std::string bytes = ReadBytes(target);
        ASSERT_EQ(ReadBytes(folder / "second-name.log"), bytes) << "the names came apart";
        const std::int64_t gen = GenerationOf(bytes);
        // The log counts as whole only if it equals the generation its first line names; a cut
        // first line gives -1, and a cut body differs from GenerationBytes(gen).
        const bool whole = gen >= 0 && bytes == GenerationBytes(static_cast<std::uint64_t>(gen));
        const std::vector<std::string> copies = Copies(state);
        if (!whole) {
            // Killed mid-write: the copy holds the log as it was, whole, and
            // the next start names it.
            ASSERT_EQ(copies.size(), 1u) << "after kill " << kill << " the log is cut and no copy holds it";
            const std::string copy = ReadBytes(copies[0]);
            const std::int64_t copyGen = GenerationOf(copy);
            // The copy holds the log as it was when that rewrite began, so its generation can be
            // no older than the last whole one seen.
            ASSERT_GE(copyGen, lastGen) << "after kill " << kill;
            ASSERT_EQ(Difference(copy, GenerationBytes(static_cast<std::uint64_t>(copyGen))), "")
                << "after kill " << kill << " the recovery copy is not whole";
            ::setenv("XDG_STATE_HOME", state.Path().c_str(), 1);
            EXPECT_EQ(LeftoverRecoveryCopies(), copies);
            // The operator puts the log back from the copy.
            WriteBytes(target, copy);
            lastGen = copyGen;
            ++killsMidWrite;
        } else {
            ASSERT_GE(gen, lastGen) << "after kill " << kill << " the log went back to an older generation";
            lastGen = gen;
        }
        // Every copy is removed after each round, so Copies sees only the copy made by the next
        // kill.
        for (const std::string& name : ListFolder(state / "vorlisk"))
            std::remove((state / "vorlisk/" + name).c_str());
        // Neither a kill nor a rewrite may leave a temporary file next to the log's two names.
        EXPECT_EQ(ListFolder(folder.Path()), (std::vector<std::string>{"contest.log", "second-name.log"}));
    }
    std::cout << "[ figures  ] kills survived: " << kKills << ", of them mid-write (log cut, copy whole): "
              << killsMidWrite << ", generations saved: " << lastGen << std::endl;
    // Both figures have to be non-zero: no completed save, or no kill inside a rewrite, would
    // leave the checks above untested.
    EXPECT_GT(lastGen, 0) << "no save ever completed";
    EXPECT_GT(killsMidWrite, 0) << "no kill landed inside a rewrite";
}
