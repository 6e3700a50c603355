// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Recovery files on disk: written privately and whole, held by the program
// that writes them, found by the next program only once the writer is gone,
// claimed by one starting program only, kept aside rather than deleted, and
// every kind of bad leftover reported without harm.
#include "FileProbes.h"
#include "files/RecoveryFolder.h"
#include "files/RecoveryWriter.h"
#include "log/LogLimits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Truncates or creates the file and writes in binary mode, so the NUL, CR and LF bytes some tests
// use reach the disk unchanged. The stream is a temporary, so the file is flushed and closed by
// the end of the statement.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Only the path and the text are set; the other fields keep their defaults. The first test shows
// that the file a writer makes still carries this process's id and a current time.
RecoveryRecord Record(std::string path, std::string text)
{
    RecoveryRecord r;
    r.documentPath = std::move(path);
    r.text = std::move(text);
    return r;
}

// Everything after the last '/'. With no '/' at all, rfind gives npos, and npos + 1 wraps to 0, so
// the whole string comes back.
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// A fresh state folder for each test.
class RecoveryFilesTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, which is why the template is a writable string.
    // XDG_STATE_HOME is pointed at a state folder inside the new folder that does not exist yet,
    // so a test can see whether and when the recovery code makes it. The old value is saved so
    // TearDown can put the environment back.
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vorlisk-recovery-XXXXXX").string();
        // ASSERT in SetUp stops the test before its body runs when no folder can be made.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        const char* old = std::getenv("XDG_STATE_HOME");
        m_oldState = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_STATE_HOME", (m_dir + "/state").c_str(), 1);
    }
    // Some tests leave entries the owner cannot use: a chmod 0 file, or a file given to another
    // user. Adding the owner's read, write and execute bits to every entry lets remove_all list
    // and empty everything. Errors go to ec and are ignored, so cleanup never fails a test.
    void TearDown() override
    {
        if (m_oldState)
            ::setenv("XDG_STATE_HOME", m_oldState->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        std::error_code ec;
        for (auto& e : std::filesystem::recursive_directory_iterator(m_dir, ec))
            std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_dir, ec);
    }
    // The folder the recovery files are expected in: the vorlisk folder below the state folder
    // that SetUp chose.
    std::string Folder() const { return m_dir + "/state/vorlisk"; }
    // The names are sorted so that comparisons do not depend on directory order. A missing folder
    // gives an empty list, because the error goes to ec.
    std::vector<std::string> Names(const std::string& folder) const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(folder, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A leftover as a program that died would leave it.
    std::string PlantLeftover(const RecoveryRecord& record, const std::string& name = "dead.log.AAAAAA.recovery")
    {
        std::filesystem::create_directories(Folder());
        const std::string path = Folder() + "/" + name;
        // The head comes from RecoveryFileHead, as a writer's would, and nothing holds the file
        // afterwards. That lack of a holder is what makes it the leftover of a program that is
        // gone.
        Write(path, RecoveryFileHead(record) + record.text);
        return path;
    }

    std::string m_dir;
    std::optional<std::string> m_oldState;
};

} // namespace

TEST_F(RecoveryFilesTest, TheCopyIsPrivateWholeReplacedInPlaceAndRemovedOnRequest)
{
    RecoveryWriter writer;
    EXPECT_EQ(writer.FilePath(), "");
    EXPECT_FALSE(std::filesystem::exists(Folder())) << "nothing is made before there is something to keep";

    // Taken before the write so the time stored in the file can be bounded on both sides.
    const std::time_t before = std::time(nullptr);
    // Seven bytes with a NUL in the middle. The length is given explicitly because a plain literal
    // would end at the NUL.
    writer.Write(Record("/logs/contest.log", std::string("QSO\0A\r\n", 7)));
    const std::string path = writer.FilePath();
    ASSERT_FALSE(path.empty());
    // rfind with position 0 can only match at the start. So this checks that the name begins with
    // the log's file name and a dot, not merely that it contains them.
    EXPECT_EQ(path.rfind(Folder() + "/contest.log.", 0), 0u) << path;
    EXPECT_EQ(EntryModeOf(Folder()), 0700u);
    EXPECT_EQ(EntryModeOf(path), 0600u);
    // kMaxLogBytes bounds the text the parser accepts, the same limit the claim is given below.
    ParsedRecovery parsed = ParseRecoveryFile(ReadBytes(path), kMaxLogBytes);
    ASSERT_TRUE(parsed.ok) << parsed.problem;
    EXPECT_EQ(parsed.record.text, std::string("QSO\0A\r\n", 7));
    EXPECT_EQ(parsed.record.documentPath, "/logs/contest.log");
    EXPECT_EQ(parsed.record.processId, ::getpid());
    EXPECT_GE(parsed.record.time, before);
    EXPECT_LE(parsed.record.time, std::time(nullptr));

    // Newer text replaces the file under the same name; nothing else stays.
    for (int i = 0; i < 20; ++i)
        writer.Write(Record("/logs/contest.log", "QSO " + std::to_string(i)));
    // Twenty further writes keep the first path rather than making a new name each time.
    EXPECT_EQ(writer.FilePath(), path);
    EXPECT_EQ(ParseRecoveryFile(ReadBytes(path), kMaxLogBytes).record.text, "QSO 19") << "the newest text is the one kept";
    EXPECT_EQ(Names(Folder()), std::vector<std::string>{NameOf(path)});

    writer.Remove();
    EXPECT_EQ(writer.FilePath(), "");
    EXPECT_EQ(Names(Folder()), std::vector<std::string>{});

    // A log never saved is "Untitled" in the name.
    writer.Write(Record("", "new"));
    EXPECT_EQ(NameOf(writer.FilePath()).rfind("Untitled.", 0), 0u);
}

TEST_F(RecoveryFilesTest, ALivingWritersFileIsNeverClaimedAndADeadOnesIsClaimedOnce)
{
    std::string path;
    {
        // While this writer exists its file counts as held, even by this same process when it
        // claims.
        RecoveryWriter living;
        living.Write(Record("/logs/a.log", "A"));
        path = living.FilePath();
        // Another program starting now leaves it alone, as often as it looks.
        for (int i = 0; i < 3; ++i) {
            // Looking three times shows that a claim neither takes a held file nor reports it as
            // unusable.
            const LeftoverRecoveries found = ClaimLeftoverRecoveries(kMaxLogBytes);
            EXPECT_TRUE(found.usable.empty());
            EXPECT_TRUE(found.unusable.empty());
        }
    } // the writer dies without removing its file (as on a crash)
    EXPECT_TRUE(std::filesystem::exists(path)) << "a program that ends without a word keeps its copy";

    // Once the writer has been destroyed, the first claim takes the file. It stays claimed for as
    // long as `first` holds it.
    LeftoverRecoveries first = ClaimLeftoverRecoveries(kMaxLogBytes);
    ASSERT_EQ(first.usable.size(), 1u);
    EXPECT_EQ(first.usable[0].path, path);
    EXPECT_EQ(first.usable[0].record.text, "A");
    // A second program starting while the first decides finds nothing to take.
    EXPECT_TRUE(ClaimLeftoverRecoveries(kMaxLogBytes).usable.empty());
    // Assigning an empty value destroys the old contents. That gives up the claim without keeping
    // or removing the file.
    first = LeftoverRecoveries(); // let go without a decision: it is there for the next start
    EXPECT_EQ(ClaimLeftoverRecoveries(kMaxLogBytes).usable.size(), 1u);
}

TEST_F(RecoveryFilesTest, AnAdoptedFileBecomesTheWritersOwn)
{
    {
        RecoveryWriter dead;
        dead.Write(Record("/logs/b.log", "old text"));
    }
    LeftoverRecoveries found = ClaimLeftoverRecoveries(kMaxLogBytes);
    ASSERT_EQ(found.usable.size(), 1u);
    const std::string path = found.usable[0].path;

    RecoveryWriter writer;
    // Adopt takes the claimed folder handle and the file over from the claim result. The
    // moved-from members are not used again.
    writer.Adopt(std::move(found.folder), found.folderPath, found.usable[0].name, std::move(found.usable[0].file));
    EXPECT_EQ(writer.FilePath(), path);
    EXPECT_TRUE(ClaimLeftoverRecoveries(kMaxLogBytes).usable.empty()) << "held by its new owner";
    // The write replaces the adopted file under the same name, and the new file is held just as
    // the old one was.
    writer.Write(Record("/logs/b.log", "new text"));
    EXPECT_EQ(writer.FilePath(), path);
    EXPECT_EQ(ParseRecoveryFile(ReadBytes(path), kMaxLogBytes).record.text, "new text");
    EXPECT_TRUE(ClaimLeftoverRecoveries(kMaxLogBytes).usable.empty()) << "the replaced file is held too";
    writer.Remove();
    EXPECT_EQ(writer.FilePath(), "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RecoveryFilesTest, LeftoversAreOfferedNewestFirstAndKeptAsideUnderTheirDate)
{
    RecoveryRecord older = Record("/logs/old.log", "old");
    older.time = 1000000000; // 2001
    RecoveryRecord newer = Record("/logs/new.log", "new");
    newer.time = 1700000000;
    PlantLeftover(older, "old.log.AAAAAA.recovery");
    PlantLeftover(newer, "new.log.BBBBBB.recovery");
    // Usable leftovers come back ordered by the time in their head: 1700000000 before 1000000000.
    LeftoverRecoveries found = ClaimLeftoverRecoveries(kMaxLogBytes);
    ASSERT_EQ(found.usable.size(), 2u);
    EXPECT_EQ(found.usable[0].record.text, "new");
    EXPECT_EQ(found.usable[1].record.text, "old");

    const ClaimedRecovery& old = found.usable[1];
    // The time passed in decides the date written into the kept name. The file moves into a kept
    // folder below Folder().
    const KeptAside kept = KeepRecoveryAside(found.folder.Get(), found.folderPath, old.name, older.time);
    ASSERT_TRUE(kept.ok) << kept.problem;
    // The expected date is the record's time in local time, in the format the kept name is
    // expected to use. localtime_r fills `local` instead of a shared buffer.
    char date[32];
    const std::time_t t = older.time;
    struct tm local {};
    std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", ::localtime_r(&t, &local));
    // The date goes between the random part of the name and the .recovery ending.
    EXPECT_EQ(kept.path, Folder() + "/kept/old.log.AAAAAA." + date + ".recovery");
    EXPECT_EQ(ParseRecoveryFile(ReadBytes(kept.path), kMaxLogBytes).record.text, "old") << "kept whole";
    EXPECT_EQ(EntryModeOf(Folder() + "/kept"), 0700u);

    // The same name again never replaces the file kept before.
    PlantLeftover(older, "old.log.AAAAAA.recovery");
    const KeptAside again = KeepRecoveryAside(found.folder.Get(), found.folderPath, old.name, older.time);
    ASSERT_TRUE(again.ok) << again.problem;
    // Keeping a second file under the same name and time gives another path, so both files stay.
    EXPECT_NE(again.path, kept.path);
    EXPECT_EQ(Names(Folder() + "/kept").size(), 2u);
}

TEST_F(RecoveryFilesTest, BadLeftoversAreReportedAndSetAsideWithoutHarm)
{
    std::filesystem::create_directories(Folder());
    const RecoveryRecord good = Record("/logs/c.log", "QSO");
    const std::string whole = RecoveryFileHead(good) + good.text;
    // Root can give a file to another user, but root also reads a chmod 0 file anyway. So exactly
    // one of the last two cases can be set up on any run.
    const bool root = ::geteuid() == 0;
    // Each case builds a bad leftover at the path it is given and names the exact problem text the
    // claim must report. needsRoot and needsNonRoot mark the cases only one kind of user can set
    // up.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        const char* problem;
        bool needsRoot = false;
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"empty", [](const std::string& p) { Write(p, ""); }, "it is empty"},
        {"cut", [&](const std::string& p) { Write(p, whole.substr(0, whole.size() - 1)); }, "it is cut short"},
        {"another kind of file", [](const std::string& p) { Write(p, "START-OF-LOG:\r\n"); },
         "it is not a Vorlisk recovery file"},
        {"a link to a good one",
         [&](const std::string& p) {
             // The link points to a well-formed file outside the recovery folder, so only the link
             // itself makes it bad. The target is checked at the end.
             Write(m_dir + "/elsewhere", whole);
             ASSERT_EQ(::symlink((m_dir + "/elsewhere").c_str(), p.c_str()), 0);
         },
         "it is a link"},
        {"a folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, "it is not a plain file"},
        {"larger than a log",
         [&](const std::string& p) {
             // Head and text for a full-size log, plus MaxRecoveryFileBytes further bytes, is
             // larger than the recovery file limit whatever that limit's value.
             const RecoveryRecord big = Record("/x", std::string(kMaxLogBytes, 'x'));
             Write(p, RecoveryFileHead(big) + big.text + std::string(MaxRecoveryFileBytes(kMaxLogBytes), 'y'));
         },
         "it is too large"},
        {"unreadable",
         [&](const std::string& p) {
             Write(p, whole);
             ::chmod(p.c_str(), 0);
         },
         "it cannot be read", false, true},
        {"another user's",
         [&](const std::string& p) {
             Write(p, whole);
             // Only root may chown. 65534 is the id the other tests use for an unprivileged user.
             ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         },
         "it belongs to another user", true, false},
    };
    std::vector<std::string> expectedProblems;
    for (const Case& c : cases) {
        // gtest cannot skip a single pass of a loop, so the skipped case is announced after the
        // loop instead.
        if ((c.needsRoot && !root) || (c.needsNonRoot && root))
            continue; // the case cannot be made by this user (see the skip counts)
        // Every file is moved away before the next case, so each claim sees exactly one bad
        // leftover.
        const std::string path = Folder() + "/" + std::string(c.name) + ".ZZZZZZ.recovery";
        c.make(path);
        LeftoverRecoveries found = ClaimLeftoverRecoveries(kMaxLogBytes);
        EXPECT_TRUE(found.usable.empty()) << c.name;
        ASSERT_EQ(found.unusable.size(), 1u) << c.name;
        EXPECT_EQ(found.unusable[0].path, path) << c.name;
        EXPECT_EQ(found.unusable[0].problem, c.problem) << c.name;
        // Bad files are moved into kept under a name that begins with their base and random part.
        // What follows that beginning is not checked.
        EXPECT_EQ(found.unusable[0].keptAt.rfind(Folder() + "/kept/" + c.name + ".ZZZZZZ.", 0), 0u)
            << c.name << ": moved aside, not deleted: " << found.unusable[0].keptAt;
        // symlink_status looks at the entry itself, so a moved link counts as gone even though its
        // target still exists.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << c.name;
        // A second claim finds nothing, so a bad file is reported once and then stays in kept.
        EXPECT_TRUE(ClaimLeftoverRecoveries(kMaxLogBytes).unusable.empty()) << c.name << ": reported once";
    }
    // Exactly one of the two user-dependent cases was skipped, so one line is printed for it.
    if (!root)
        std::cout << "[ skipped  ] another user's file: needs root to make" << std::endl;
    else
        std::cout << "[ skipped  ] an unreadable file: root reads every file" << std::endl;
    EXPECT_EQ(ReadBytes(m_dir + "/elsewhere"), whole) << "a link's target is never touched";
}

TEST_F(RecoveryFilesTest, UnfinishedTemporariesOfTheDeadGoThoseOfTheLivingStay)
{
    std::filesystem::create_directories(Folder());
    // RecoveryTemporaryName gives the temporary name that goes with a recovery file's name. Both
    // files here are left under such names.
    const std::string stale = Folder() + "/" + RecoveryTemporaryName("x.log.AAAAAA.recovery");
    // A cut-off head stands for a copy whose writing never finished.
    Write(stale, "Vorlisk recov");
    const std::string busy = Folder() + "/" + RecoveryTemporaryName("y.log.BBBBBB.recovery");
    Write(busy, "Vorlisk recov");
    // flock locks belong to an open file description. This lock therefore conflicts with any other
    // open of the file, even one made by this same process, and stands for a living writer.
    const int held = ::open(busy.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const LeftoverRecoveries found = ClaimLeftoverRecoveries(kMaxLogBytes);
    EXPECT_TRUE(found.usable.empty());
    EXPECT_TRUE(found.unusable.empty()) << "an unfinished copy is no leftover to report";
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(busy));
    ::close(held);
}

TEST_F(RecoveryFilesTest, AWriteThatCannotBeMadeIsReportedAndTheNextOneThatWorksSaysSo)
{
    std::vector<std::string> problems;
    std::mutex mutex;
    // The callback receives each problem text. The mutex keeps the vector consistent if the writer
    // calls back from a thread other than the test's.
    RecoveryWriter writer([&](const std::string& problem) {
        std::lock_guard lock(mutex);
        problems.push_back(problem);
    });
    // A plain file sits where the state folder should be, so no folder can be made below it.
    Write(m_dir + "/state", "a file where the state folder should be");
    writer.Write(Record("/l", "1"));
    // Waiting until the writer is idle makes sure the report for this write has arrived before the
    // reports are counted.
    writer.WaitUntilIdle();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], m_dir + "/state is not a folder.");
    EXPECT_EQ(writer.FilePath(), "");

    // With the obstacle gone, the next write works and reports an empty text. That tells the
    // listener the earlier problem is over.
    std::filesystem::remove(m_dir + "/state");
    writer.Write(Record("/l", "2"));
    writer.WaitUntilIdle();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[1], "") << "the copy is kept again";
    EXPECT_EQ(ParseRecoveryFile(ReadBytes(writer.FilePath()), kMaxLogBytes).record.text, "2");
}
