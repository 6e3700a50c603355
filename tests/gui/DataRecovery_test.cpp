// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Unsaved work in the running program: when its recovery copy is written and
// when it goes, and what the next start offers from the copies a program
// left when it ended without a word (here: destroyed without its normal
// end, which leaves the files as a crash does; the kills of real processes
// are in the fault tests).
#include "AppFixture.h"

#include "files/RecoveryFolder.h"
#include "files/RecoveryRecord.h"
#include "framework/DataRecoveryHandler.h"
#include "log/LogLimits.h"
#include "qso/AddQsoCommand.h"

#include <QTest>

#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace {

// The smallest log the tests start from; typing lands before it, so one "A" typed into a freshly
// opened log makes the expected text "A" + kLog.
const std::string kLog = "START-OF-LOG: 3.0\r\nCALLSIGN: DL0XX\r\n";

// Enters `count` contacts through the Add QSO command.
// The Add QSO command with `count` contacts added one after another, as the
// entry dialog hands them over, and then closed.
void AddContacts(TextHolder& log, int count)
{
    // StartAddQso gives the first record to fill, and each AddQso hands back the record for the
    // next contact, so the loop feeds the returned record back in. The calls count down, so count
    // 2 enters OK2AB and then OK1AB.
    QsoRecord record = StartAddQso(log);
    for (int left = count; left > 0; --left) {
        record.m_strRcvdCall = "OK" + std::to_string(left) + "AB";
        record = AddQso(log, record).record;
    }
}

class RecoveryTest : public AppFixture {
protected:
    // Plant writes its leftovers in this folder and Kept reads its "kept" subfolder, so both
    // depend on this path.
    std::string StateFolder() const { return stateFolder.path().toStdString() + "/vorlisk"; }

    // Another program in this process, sharing the test's dialogs and answers.
    std::unique_ptr<CVorliskApp> StartAnother(const std::vector<std::string>& args = {})
    {
        // The test's own dialogs object is shared, so open and save answers that the test queues
        // reach this program too. A failed InitInstance is only recorded, and the program is still
        // returned.
        auto program = std::make_unique<CVorliskApp>();
        program->SetFileDialogs(&dialogs);
        EXPECT_TRUE(program->InitInstance(args));
        return program;
    }

    static ParsedRecovery CopyOf(CVorliskApp& program)
    {
        // An empty path means no copy has been written yet. The first test relies on this while
        // the delay runs, and an empty ParsedRecovery is returned rather than reading a file that
        // does not exist.
        const std::string path = program.Recovery().FilePath();
        if (path.empty())
            return {};
        // The copy is parsed with the same size limit as a log, just as a later start would read
        // it.
        return ParseRecoveryFile(ReadFile(path), kMaxLogBytes);
    }

    // A leftover as a program that died would have left it.
    std::string Plant(const std::string& logPath, const std::string& text, std::int64_t time,
                      const std::string& name)
    {
        std::filesystem::create_directories(StateFolder());
        // The record is filled as the program fills its own, and the head comes from
        // RecoveryFileHead, so the planted file parses like a real copy.
        RecoveryRecord record;
        record.processId = 99999;
        record.time = time;
        record.documentPath = logPath;
        record.text = text;
        const std::string path = StateFolder() + "/" + name;
        // The file layout is the head followed by the unsaved text itself.
        WriteFile(path, RecoveryFileHead(record) + text);
        return path;
    }

    static std::string Offer(const std::string& log, std::int64_t time)
    {
        // The time goes through LocalTimeText, so the expected question matches whatever time zone
        // the test runs in.
        return "Vorlisk found unsaved changes to " + log + " from " + LocalTimeText(time) + ". Recover them?";
    }

    std::vector<std::string> Kept() const
    {
        std::vector<std::string> names;
        // The error_code overload makes a missing "kept" folder give an empty list instead of
        // throwing.
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(StateFolder() + "/kept", ec))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified. Sorting lets the tests index kept[0] and kept[1] by
        // name.
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(RecoveryTest, TypingIsCopiedWithinASecondEvenWhileItGoesOn)
{
    const std::string log = Path("contest.log");
    WriteFile(log, kLog);
    ASSERT_TRUE(Start({log}));
    // Opening a log is not a change, so no copy is scheduled.
    EXPECT_FALSE(app.Recovery().IsCopyPending()) << "nothing changed, nothing waits";

    QTest::keyClicks(app.View(), "A");
    EXPECT_TRUE(app.Recovery().IsCopyPending());
    // Half the delay has passed. The copy is pending, but no file may exist yet.
    QTest::qWait(DataRecoveryHandler::kDelayMs / 2);
    EXPECT_EQ(app.Recovery().FilePath(), "") << "not before the second is over";
    // The second half plus 300 ms of margin, so the delayed copy must have been written by now.
    QTest::qWait(DataRecoveryHandler::kDelayMs / 2 + 300);
    ParsedRecovery copy = CopyOf(app);
    ASSERT_TRUE(copy.ok) << copy.problem;
    EXPECT_EQ(copy.record.text, "A" + kLog);
    EXPECT_EQ(copy.record.documentPath, log);
    // The stamp matches the log on disk because the log is never written while the copy is made.
    EXPECT_TRUE(copy.record.documentStamp == FileStamp::OfPath(log)) << "the file as it was opened";

    // A key every 150 ms, for longer than two seconds: the copy follows the
    // typing and does not wait for a pause.
    std::set<std::string> seen;
    // 16 keys at 150 ms each take 2400 ms without any pause. A copy that waited for typing to stop
    // would show a single text here.
    for (int i = 0; i < 16; ++i) {
        QTest::keyClicks(app.View(), "b");
        QTest::qWait(150);
        // Each distinct text seen is one renewed copy.
        seen.insert(CopyOf(app).record.text);
    }
    EXPECT_GE(seen.size(), 2u) << "the copy was not renewed while typing went on";

    // Typing has stopped: one last copy, then nothing runs and nothing is written.
    QTest::qWait(DataRecoveryHandler::kDelayMs + 300);
    EXPECT_EQ(CopyOf(app).record.text, Text());
    EXPECT_FALSE(app.Recovery().IsCopyPending());
    struct stat before {};
    // The inode is recorded so that a later rewrite of the copy can be detected, not just a change
    // to its contents.
    ASSERT_EQ(::stat(app.Recovery().FilePath().c_str(), &before), 0);
    QTest::qWait(DataRecoveryHandler::kDelayMs + 300);
    struct stat after {};
    ASSERT_EQ(::stat(app.Recovery().FilePath().c_str(), &after), 0);
    // The same inode after one more full delay is taken to mean that no new copy replaced the
    // file.
    EXPECT_EQ(after.st_ino, before.st_ino) << "written again although nothing changed";
    EXPECT_EQ(ReadFile(log), kLog) << "the log itself is untouched until it is saved";
}

TEST_F(RecoveryTest, EveryContactIsCopiedAtOnce)
{
    ASSERT_TRUE(Start());
    AddContacts(*app.View(), 2);
    // Unlike typing, an added contact schedules no delayed copy, so nothing is pending right after
    // the command.
    EXPECT_FALSE(app.Recovery().IsCopyPending()) << "no second to wait: the copy is under way";
    const ParsedRecovery copy = CopyOf(app);
    ASSERT_TRUE(copy.ok) << copy.problem;
    EXPECT_EQ(copy.record.text, Text());
    EXPECT_NE(copy.record.text.find("OK1AB"), std::string::npos);
    EXPECT_EQ(copy.record.documentPath, "") << "a log never saved";
    // The rfind at position 0 is a starts-with test: a log with no path gets a copy named
    // "Untitled." and more.
    EXPECT_EQ(std::filesystem::path(app.Recovery().FilePath()).filename().string().rfind("Untitled.", 0), 0u);
}

TEST_F(RecoveryTest, TheCopyGoesOnlyWhenTheChangesAreSavedOrGivenUp)
{
    const std::string log = Path("contest.log");
    const std::string other = Path("other.log");
    WriteFile(other, "OTHER\r\n");
    // Each case is a name, the answers queued for the save prompt, the action to take, and whether
    // the recovery file must survive the action.
    const struct {
        const char* name;
        std::deque<MessageAnswer> answers; // for the save prompt
        std::function<void(CVorliskApp&)> act;
        bool copyStays;
    } cases[] = {
        {"Save", {}, [](CVorliskApp& p) { p.OnFileSave(); }, false},
        {"New, No", {MessageAnswer::No}, [](CVorliskApp& p) { p.OnFileNew(); }, false},
        {"Open, No", {MessageAnswer::No},
         [&](CVorliskApp& p) {
             dialogs.openAnswers.push_back(other);
             p.OnFileOpen();
         },
         false},
        {"Exit, No", {MessageAnswer::No},
         [](CVorliskApp& p) {
             p.OnAppExit();
             // The exit cases call ExitInstance by hand. The other cases end with reset() alone,
             // which skips the normal end the way a crash does.
             p.ExitInstance();
         },
         false},
        {"New, Cancel", {MessageAnswer::Cancel}, [](CVorliskApp& p) { p.OnFileNew(); }, true},
        {"Open, No, the file cannot be opened: the changes are still there", {MessageAnswer::No},
         [&](CVorliskApp& p) {
             dialogs.openAnswers.push_back(Path("missing.log"));
             p.OnFileOpen();
         },
         true},
        {"the program ends without its normal end (a crash)", {}, [](CVorliskApp&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh log and a new program, so no copy or modification carries
        // over between cases.
        WriteFile(log, kLog);
        auto program = StartAnother({log});
        QTest::keyClicks(program->View(), "QSO");
        // The program waits for any copy in progress and then for the delay, so a copy file exists
        // before the action runs.
        program->Recovery().WaitUntilWritten();
        QTest::qWait(DataRecoveryHandler::kDelayMs + 300);
        const std::string copy = program->Recovery().FilePath();
        ASSERT_FALSE(copy.empty());
        // The prompt answers are queued only now, so none of them are consumed while the program
        // starts.
        answers = c.answers;
        c.act(*program);
        // Any removal of the copy triggered by the action has finished before its existence is
        // checked.
        program->Recovery().WaitUntilWritten();
        EXPECT_EQ(std::filesystem::exists(copy), c.copyStays);
        EXPECT_TRUE(answers.empty()) << "the save prompt was not asked";
        // The copy must be looked at before this point: destroying the program here counts as a
        // crash for every case.
        program.reset();
        // What stays is for the next start; clear it for the next case.
        std::filesystem::remove(copy);
    }
}

TEST_F(RecoveryTest, TheNextStartOffersTheChangesAndYesOpensThemAsTheLog)
{
    const std::string log = Path("contest.log");
    WriteFile(log, kLog);
    std::string copy;
    {
        // The block ends without ExitInstance, which leaves the copy behind as a dead program
        // would.
        auto crashed = StartAnother({log});
        QTest::keyClicks(crashed->View(), "CQ ");
        // The contact is copied at once, so the typed "CQ " is in the file without waiting out the
        // delay.
        AddContacts(*crashed->View(), 1);
        copy = crashed->Recovery().FilePath();
    } // gone without its normal end
    // The leftover is read before the next start, which takes the copy over as its own.
    const std::string lost = ParseRecoveryFile(ReadFile(copy), kMaxLogBytes).record.text;
    const std::int64_t time = ParseRecoveryFile(ReadFile(copy), kMaxLogBytes).record.time;
    ASSERT_EQ(lost.rfind("CQ START-OF-LOG", 0), 0u);

    // Yes answers the one recovery offer.
    answers = {MessageAnswer::Yes};
    ASSERT_TRUE(Start());
    EXPECT_EQ(messages, std::vector<std::string>{Offer(log, time)});
    EXPECT_EQ(Text(), lost);
    EXPECT_EQ(Doc().GetPathName(), log);
    EXPECT_EQ(Doc().GetTitle().toStdString(), "contest.log");
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(ReadFile(log), kLog) << "the log is not touched before the operator saves";
    EXPECT_EQ(app.Recovery().FilePath(), copy) << "the copy is this program's own now";
    // The copy now belongs to the running program, so a fresh claim finds nothing usable.
    EXPECT_TRUE(ClaimLeftoverRecoveries(kMaxLogBytes).usable.empty()) << "and held by it";

    // The operator saves: the log gets the recovered text, the copy goes.
    app.OnFileSave();
    // The saved log is the recovered text followed by the end line that saving appends.
    EXPECT_EQ(ReadFile(log), lost + "END-OF-LOG:\r\n");
    app.Recovery().WaitUntilWritten();
    EXPECT_FALSE(std::filesystem::exists(copy));
}

TEST_F(RecoveryTest, OneLogIsRecoveredAtATimeAndNoSetsTheChangesAside)
{
    // The times are 100 seconds apart, so the untitled copy is the newest and a.log's copy the
    // oldest.
    Plant("", "UNTITLED TEXT", 1700000300, "Untitled.CCCCCC.recovery");
    Plant(Path("b.log"), "B TEXT", 1700000200, "b.log.BBBBBB.recovery");
    const std::string older = Plant(Path("a.log"), "A TEXT", 1700000100, "a.log.AAAAAA.recovery");

    // Newest first: the unsaved log is set aside, b.log recovered, a.log waits.
    answers = {MessageAnswer::No, MessageAnswer::Yes};
    ASSERT_TRUE(Start());
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], Offer("Untitled", 1700000300));
    EXPECT_EQ(messages[1], Offer(Path("b.log"), 1700000200));
    EXPECT_EQ(messages[2], "Vorlisk found unsaved changes to 1 more log. They are offered the next time Vorlisk "
                           "starts.");
    EXPECT_EQ(Text(), "B TEXT");
    EXPECT_EQ(Doc().GetTitle().toStdString(), "b.log");
    EXPECT_TRUE(Doc().IsModified());

    const std::time_t t = 1700000300;
    char date[32];
    struct tm local {};
    // The name in "kept" carries the copy's own time in local time, so the expected name is built
    // the same way.
    std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", ::localtime_r(&t, &local));
    EXPECT_EQ(Kept(), std::vector<std::string>{std::string("Untitled.CCCCCC.") + date + ".recovery"});
    EXPECT_EQ(ParseRecoveryFile(ReadFile(StateFolder() + "/kept/" + Kept()[0]), kMaxLogBytes).record.text, "UNTITLED TEXT");
    // The copy that waits stays in the state folder itself, not in "kept".
    EXPECT_TRUE(std::filesystem::exists(older)) << "left for the next start";

    // A second program started now offers the one that waits.
    messages.clear();
    answers = {MessageAnswer::Yes};
    // b.log's copy is held by the first program and the untitled one has been moved, so only
    // a.log's copy is left to offer.
    auto second = StartAnother();
    EXPECT_EQ(messages, std::vector<std::string>{Offer(Path("a.log"), 1700000100)});
    EXPECT_EQ(second->View()->Text(), "A TEXT");
    EXPECT_EQ(second->Document()->GetTitle().toStdString(), "a.log");
}

TEST_F(RecoveryTest, AnUnsavedLogComesBackUntitledAndSaveAsksForAName)
{
    Plant("", "NEW LOG\r\n", 1700000000, "Untitled.DDDDDD.recovery");
    answers = {MessageAnswer::Yes};
    ASSERT_TRUE(Start());
    EXPECT_EQ(messages, std::vector<std::string>{Offer("Untitled", 1700000000)});
    EXPECT_EQ(Doc().GetTitle().toStdString(), "Untitled");
    EXPECT_EQ(Doc().GetPathName(), "");
    EXPECT_TRUE(Doc().IsModified());
    dialogs.saveAnswers.push_back(Path("named.log"));
    app.OnFileSave();
    // saveProposals shows the name the Save As dialog proposed, which here is the title.
    EXPECT_EQ(dialogs.saveProposals, std::vector<std::string>{"Untitled"});
    // The recovered text gains the end line when it is saved.
    EXPECT_EQ(ReadFile(Path("named.log")), "NEW LOG\r\nEND-OF-LOG:\r\n");
}

TEST_F(RecoveryTest, FilesThatCannotBeUsedAreNamedAfterTheOffersAndBeforeTheInterruptedSaves)
{
    const std::string cut = StateFolder() + "/cut.log.EEEEEE.recovery";
    const std::string empty = StateFolder() + "/empty.log.FFFFFF.recovery";
    Plant(Path("good.log"), "GOOD", 1700000000, "good.log.GGGGGG.recovery");
    RecoveryRecord record;
    record.text = "QSO";
    // Only the first 20 bytes of a valid head and text are written, which the parser reports as
    // cut short.
    WriteFile(cut, (RecoveryFileHead(record) + record.text).substr(0, 20));
    WriteFile(empty, "");
    // A leftover file of an unfinished save, reported after the unusable copies.
    const std::string interrupted = StateFolder() + "/c.log.20260410-220000.AbC123.before-save";
    WriteFile(interrupted, "OLD\r\n");

    // No sets good.log's copy aside, which is why "kept" ends up with three files.
    answers = {MessageAnswer::No};
    ASSERT_TRUE(Start());
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], Offer(Path("good.log"), 1700000000));
    const std::vector<std::string> kept = Kept();
    // The sorted names put the cut file before the empty one, which is the order the message lists
    // them in.
    ASSERT_EQ(kept.size(), 3u); // the good one (No) and both bad ones
    EXPECT_EQ(messages[1], "Vorlisk cannot recover unsaved changes from these files:\n\n" + cut +
                               ": it is cut short; it was moved to " + StateFolder() + "/kept/" + kept[0] + ".\n" +
                               empty + ": it is empty; it was moved to " + StateFolder() + "/kept/" + kept[1] +
                               ".\n");
    // The rfind at position 0 is a starts-with test on the report of the interrupted save.
    EXPECT_EQ(messages[2].rfind("A save that rewrote a log in its own file did not finish.", 0), 0u);
    EXPECT_EQ(Doc().GetTitle().toStdString(), "Untitled");
    // With every offer refused, the program starts on an unmodified untitled log.
    EXPECT_FALSE(Doc().IsModified());
}
