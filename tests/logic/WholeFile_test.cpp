// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/WholeFile.h"

#include "FolderNames.h"
#include "files/FileError.h"
#include "log/LogLimits.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// --- plain POSIX helpers, independent of the code under test ---------------

void WriteRaw(const std::string& path, std::string_view bytes, mode_t mode = 0644)
{
    // O_TRUNC overwrites an existing file. The mode given here only applies when the file is
    // created and is reduced by the umask, hence the chmod at the end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    ASSERT_GE(fd, 0) << path << ": " << std::strerror(errno);
    // write may take fewer bytes than asked, so each call continues where the last stopped. A zero
    // or failed write ends the helper with an assertion.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0) << std::strerror(errno);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    ::chmod(path.c_str(), mode); // exactly `mode`, whatever the umask
}

// Reads to end of file with plain read calls. An open failure comes back as a marker text, so a
// comparison fails with the reason in its message instead of matching an empty file.
std::string ReadRaw(const std::string& path)
{
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<cannot open: " + std::string(std::strerror(errno)) + ">";
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

// Used to check that no temporary file is left beside the target after a save, whether it worked
// or failed.
std::vector<std::string> ListDir(const std::string& dir) { return FolderNames(dir); }

// Permission bits including the set-id and sticky bits. The result is 0 when stat fails. stat
// follows links, so a link reports its target's mode.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Only the first %1 is replaced, by the path exactly as it was given, matching how the expected
// messages name it.
std::string Expand(std::string_view pattern, const std::string& path)
{
    std::string s(pattern);
    if (const auto at = s.find("%1"); at != std::string::npos)
        s.replace(at, 2, path);
    return s;
}

// Every byte value, so any conversion or truncation shows.
std::string AllBytes(std::size_t size)
{
    // i*7 runs through all 256 byte values in every block of 256 bytes, since 7 is odd. Adding
    // i/256 shifts each block by one more than the last: i = 1 gives 7, and i = 256 gives (1792 +
    // 1) & 0xFF = 1. So no block repeats the one before it, and a lost, doubled or changed block
    // shows.
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return s;
}

// A whole log read: what the read said, and the bytes it read.
struct LoadResult {
    FileResult result;
    std::string bytes;
};

// Reads with the log size limit. Every failing case below expects the bytes to stay empty.
LoadResult ReadLogFile(const std::string& path)
{
    LoadResult r;
    r.result = ReadWholeFile(path, kMaxLogBytes, r.bytes);
    return r;
}

// --- running a piece of the test in a child process ------------------------

// Thrown inside a child body when the environment cannot provide what the
// check needs; the test is then skipped with the reason.
struct ChildSkip {
    std::string reason;
};

struct ChildOutcome {
    bool skipped = false;
    bool failed = false;  // crashed, hung or threw
    std::string text;     // the body's report, the skip reason or the failure
};

// Runs `body` in a forked child and returns what it reported. The child has a
// watchdog so that a call that blocks fails the test instead of hanging it.
ChildOutcome RunInChild(const std::function<std::string()>& body)
{
    ChildOutcome outcome;
    int fds[2];
    // O_CLOEXEC keeps the pipe out of any program the body might start.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        outcome.failed = true;
        outcome.text = "pipe failed";
        return outcome;
    }
    // The child runs the body and writes its report to the pipe. The parent reads until end of
    // file, which comes once the child's write end closes, at the latest when it exits.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(30);
        // Exit code 77 marks a skip and 1 a thrown exception, and the report text is sent either
        // way. alarm(30) makes a body that blocks die by SIGALRM, whose default action ends the
        // process.
        int code = 0;
        std::string out;
        try {
            out = body();
        } catch (const ChildSkip& s) {
            out = s.reason;
            code = 77;
        } catch (const std::exception& e) {
            out = e.what();
            code = 1;
        }
        // A short write is continued and a failed one gives up, leaving the parent a partial text.
        // _exit then ends the child without running exit handlers inherited from the test process.
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        outcome.failed = true;
        outcome.text = "fork failed";
        return outcome;
    }
    // The parent closed its own write end right after fork. Without that, the read would never see
    // end of file.
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        outcome.text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // A child ended by a signal counts as failed, and its report is replaced by the signal's
    // number, with SIGALRM called blocking. Status 77 keeps the text as the skip reason. Any other
    // nonzero status is a failure carrying whatever was reported.
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
        outcome.failed = true;
        outcome.text = "child ended by signal " + std::to_string(WTERMSIG(status)) +
            (WTERMSIG(status) == SIGALRM ? " (it blocked)" : "");
    } else if (WEXITSTATUS(status) == 77) {
        outcome.skipped = true;
    } else if (WEXITSTATUS(status) != 0) {
        outcome.failed = true;
    }
    return outcome;
}

// Used as a statement in a test body. GTEST_SKIP and ASSERT_FALSE return from the test function,
// so a skipped or failed child ends the test before any text is compared. The outcome is evaluated
// once, into o_.
#define EXPECT_CHILD_REPORT(outcome, expected)                       \
    do {                                                             \
        const ChildOutcome o_ = (outcome);                           \
        if (o_.skipped)                                              \
            GTEST_SKIP() << o_.text;                                 \
        ASSERT_FALSE(o_.failed) << o_.text;                          \
        EXPECT_EQ(o_.text, expected);                                \
    } while (0)

// Becomes the unprivileged user "nobody" when running as root.
void DropPrivilegesIfRoot()
{
    // Groups go first and the user id last. Once setuid gives up root, the process can no longer
    // change its groups or group id.
    if (::geteuid() != 0)
        return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        throw ChildSkip{"cannot become uid 65534: " + std::string(std::strerror(errno))};
}

// --- fixture: a fresh temporary folder per test ----------------------------

class WholeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vorlisk-logfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        m_dir = tmpl;
        // Recovery copies of in-place saves go here, never to the user's own
        // state folder.
        std::string state = (std::filesystem::temp_directory_path() / "vorlisk-state-XXXXXX").string();
        ASSERT_NE(::mkdtemp(state.data()), nullptr) << std::strerror(errno);
        m_state = state;
        ::setenv("XDG_STATE_HOME", m_state.c_str(), 1);
    }

    // m_dir is opened first so the walk can enter it. Each folder then gets 0700, so remove_all
    // can list and empty folders a test made 0555. Links are skipped so that chmod, which follows
    // them, changes nothing outside the test folder.
    void TearDown() override
    {
        // Tests lock folders; open them up again so everything can go.
        std::error_code ec;
        ::chmod(m_dir.c_str(), 0700);
        // increment(ec) reports errors through ec instead of throwing, and an error ends the walk.
        for (auto it = std::filesystem::recursive_directory_iterator(m_dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                ::chmod(it->path().c_str(), 0700);
        }
        std::filesystem::remove_all(m_dir, ec);
        std::filesystem::remove_all(m_state, ec);
        ::unsetenv("XDG_STATE_HOME");
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
    std::string m_state;
};

// --- reading ----------------------------------------------------------------

struct Content {
    const char* name;
    std::string bytes;
};

// Byte patterns that a read or a write must keep exactly: every line-end style, NUL bytes, invalid
// UTF-8, Ctrl-Z, a missing final line end, nothing at all, and 70000 bytes covering every value.
std::vector<Content> OddContents()
{
    return {
        {"CR LF", "START-OF-LOG: 3.0\r\nQSO: 14000 CW\r\nEND-OF-LOG:\r\n"},
        {"LF only", "START-OF-LOG: 3.0\nQSO: 14000 CW\nEND-OF-LOG:\n"},
        {"lone CR", "START-OF-LOG: 3.0\rQSO: 14000 CW\rEND-OF-LOG:\r"},
        {"mixed line ends", "a\r\nb\nc\rd\n\re\r\r\n"},
        {"NUL bytes", std::string("QSO:\0 14000\0\0\r\n\0", 17)},
        {"invalid UTF-8", "CALLSIGN: OK1\xff\xfe\xc3(\xed\xa0\x80\r\n"},
        {"Ctrl-Z inside and at the end", "QSO: 1\r\n\x1a" "QSO: 2\r\n\x1a"},
        {"no final line end", "START-OF-LOG: 3.0\r\nQSO: 14000 CW"},
        {"empty", ""},
        {"all byte values", AllBytes(70000)},
    };
}

TEST_F(WholeFileTest, ReadsAndWritesEveryByteUnchanged)
{
    for (const Content& c : OddContents()) {
        SCOPED_TRACE(c.name);
        // The file is removed first, so each pass starts from a file the helper has just made.
        const std::string path = Path("log.txt");
        ::unlink(path.c_str());

        // Read a file written by someone else.
        WriteRaw(path, c.bytes);
        const LoadResult loaded = ReadLogFile(path);
        EXPECT_EQ(loaded.result.status, FileResult::Status::Done);
        EXPECT_EQ(loaded.bytes, c.bytes);
        EXPECT_EQ(loaded.result.message, "");

        // Write it back over a different old file, and as a new file.
        WriteRaw(path, "old contents\r\n");
        // Saving over an existing file and saving a new one are both checked, in that order.
        ASSERT_TRUE(WriteFileSafely(path, c.bytes).Ok());
        EXPECT_EQ(ReadRaw(path), c.bytes);
        ::unlink(path.c_str());
        const FileResult saved = WriteFileSafely(path, c.bytes);
        EXPECT_TRUE(saved.Ok());
        EXPECT_EQ(saved.message, "");
        EXPECT_EQ(ReadRaw(path), c.bytes);
        EXPECT_EQ(ReadLogFile(path).bytes, c.bytes);
        // Only the target is left, so no temporary survives a successful save.
        EXPECT_EQ(ListDir(m_dir), std::vector<std::string>{"log.txt"});
    }
}

TEST_F(WholeFileTest, SizeLimitIsOneByteBelowOneMebibyte)
{
    // Exactly kMaxLogBytes is accepted; one byte more is refused with empty bytes.
    const std::string fits = AllBytes(kMaxLogBytes);
    WriteRaw(Path("fits.log"), fits);
    const LoadResult ok = ReadLogFile(Path("fits.log"));
    EXPECT_EQ(ok.result.status, FileResult::Status::Done);
    EXPECT_TRUE(ok.bytes == fits);

    WriteRaw(Path("big.log"), fits + "x");
    const LoadResult big = ReadLogFile(Path("big.log"));
    EXPECT_EQ(big.result.status, FileResult::Status::Failed);
    EXPECT_EQ(big.result.message, "The file is too large to open.");
    EXPECT_TRUE(big.bytes.empty());

    // A much larger sparse file is refused from its size alone.
    const int fd = ::open(Path("huge.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate to 2^40 makes a file that reports a terabyte of size without using the space. It
    // can only be refused from its size, since reading it would be far too large.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 40), 0);
    ::close(fd);
    EXPECT_EQ(ReadLogFile(Path("huge.log")).result.message, "The file is too large to open.");
}

// Kernel files give real cases of a size that does not match the contents:
// under /proc a file may report size 0 and hold plenty; under /sys one may
// report 4096 and hold a few bytes.
TEST_F(WholeFileTest, AFileHoldingMoreThanItsSizeSaysIsReadWhole)
{
    // Done with a "Pid:" line present means the read went on to end of file, not just to the size
    // stat reports for this file.
    const LoadResult status = ReadLogFile("/proc/self/status");
    EXPECT_EQ(status.result.status, FileResult::Status::Done);
    EXPECT_NE(status.bytes.find("Pid:"), std::string::npos);
}

TEST_F(WholeFileTest, AFileThatGrowsPastTheLimitWhileReadIsTooLarge)
{
    std::string grown;
    // A candidate must report a size within the limit but hold more than the limit. Only a read
    // that keeps counting past the reported size catches that. Which files qualify depends on the
    // system, hence the skip.
    for (const char* candidate : {"/proc/kallsyms", "/proc/self/smaps", "/proc/self/maps"}) {
        struct stat st {};
        if (::stat(candidate, &st) == 0 && static_cast<std::size_t>(st.st_size) <= kMaxLogBytes &&
            ReadRaw(candidate).size() > kMaxLogBytes) {
            grown = candidate;
            break;
        }
    }
    if (grown.empty())
        GTEST_SKIP() << "SKIPPED LOUDLY: no kernel file here reports a size within the limit and holds more; "
                        "a file that outgrows the limit while it is read was not tested";
    const LoadResult r = ReadLogFile(grown);
    EXPECT_EQ(r.result.status, FileResult::Status::Failed) << grown;
    EXPECT_EQ(r.result.message, "The file is too large to open.");
    EXPECT_TRUE(r.bytes.empty());
}

TEST_F(WholeFileTest, AFileShorterThanItsSizeIsAnUnexpectedFormat)
{
    std::string shorter;
    for (const char* candidate : {"/sys/kernel/uevent_seqnum", "/sys/kernel/profiling", "/sys/power/state",
                                  "/sys/devices/system/cpu/online", "/sys/devices/system/cpu/possible",
                                  "/sys/class/net/lo/mtu", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        struct stat st {};
        // Regular, readable by its owner, holding some bytes but fewer than its reported size. The
        // read is expected to refuse such a file.
        if (::stat(candidate, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IRUSR) &&
            static_cast<std::size_t>(st.st_size) > ReadRaw(candidate).size() && !ReadRaw(candidate).empty()) {
            shorter = candidate;
            break;
        }
    }
    if (shorter.empty())
        GTEST_SKIP() << "SKIPPED LOUDLY: no readable sysfs file here holds less than its size says; "
                        "a file shorter than its size was not tested";
    const LoadResult r = ReadLogFile(shorter);
    EXPECT_EQ(r.result.status, FileResult::Status::Failed) << shorter;
    EXPECT_EQ(r.result.message, "Unexpected file format.");
}

TEST_F(WholeFileTest, ReadFollowsSymlinks)
{
    WriteRaw(Path("real.log"), "QSO: 1\r\n");
    // A relative link target is resolved from the link's folder, so "real.log" means the file
    // beside it.
    ASSERT_EQ(::symlink("real.log", Path("link.log").c_str()), 0);
    const LoadResult r = ReadLogFile(Path("link.log"));
    EXPECT_EQ(r.result.status, FileResult::Status::Done);
    EXPECT_EQ(r.bytes, "QSO: 1\r\n");
}

TEST_F(WholeFileTest, ReadRefusesWhatCannotBeOpenedAndNamesThePathAsGiven)
{
    WriteRaw(Path("plain.log"), "x");
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("nowhere.log", Path("dangling.log").c_str()), 0);
    // A link to itself, which cannot be resolved.
    ASSERT_EQ(::symlink("loop.log", Path("loop.log").c_str()), 0);

    struct Case {
        std::string path;
        std::string pattern;
    };
    // Each message names the path exactly as given, with its ./ and .. and trailing slash. The
    // 300-character name is longer than a single name may be on common Linux file systems. Folders
    // and the character device /dev/null are refused as denied access rather than read.
    const Case cases[] = {
        {Path("missing.log"), "%1 was not found."},
        {m_dir + "/./folder/../missing.log", "%1 was not found."}, // not tidied up
        {Path("no-such-folder/a.log"), "%1 was not found."},
        {Path("dangling.log"), "%1 was not found."},
        {Path("plain.log/a.log"), "%1 contains an invalid path."},
        {Path("loop.log"), "%1 contains an invalid path."},
        {Path(std::string(300, 'n')), "%1 contains an invalid path."},
        {"", "%1 contains an invalid path."},
        {Path("folder"), "Access to %1 was denied."},
        {Path("folder/"), "Access to %1 was denied."},
        {"/dev/null", "Access to %1 was denied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const LoadResult r = ReadLogFile(c.path);
        EXPECT_EQ(r.result.status, FileResult::Status::NotOpened);
        EXPECT_EQ(r.result.message, Expand(c.pattern, c.path));
        EXPECT_TRUE(r.bytes.empty());
    }
}

TEST_F(WholeFileTest, ReadRefusesAFifoWithoutWaitingForAWriter)
{
    const std::string fifo = Path("pipe.log");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // A blocking open of a FIFO without a writer would never return; the
    // child's watchdog turns that into a failure.
    EXPECT_CHILD_REPORT(RunInChild([&] {
                            const LoadResult r = ReadLogFile(fifo);
                            return std::to_string(static_cast<int>(r.result.status)) + " " + r.result.message;
                        }),
                        std::to_string(static_cast<int>(FileResult::Status::NotOpened)) + " " +
                            Expand("Access to %1 was denied.", fifo));
}

TEST_F(WholeFileTest, ReadOfTheKernelLogReturnsInsteadOfWaiting)
{
    // /proc/kmsg is a regular file whose read waits until the kernel logs
    // something. Reading it takes the messages away from the system's log
    // reader, so the check runs only while none are waiting.
    const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        GTEST_SKIP() << "SKIPPED LOUDLY: /proc/kmsg cannot be opened here (" << std::strerror(errno)
                     << "); the would-block case is still covered by the fault tests";
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 0);
    ::close(fd);
    if (ready != 0)
        GTEST_SKIP() << "SKIPPED LOUDLY: kernel messages are waiting in /proc/kmsg; reading would take them "
                        "from the system's log";
    // The real read runs in the child, where the watchdog turns a read that waits into a failure.
    EXPECT_CHILD_REPORT(RunInChild([] {
                            const LoadResult r = ReadLogFile("/proc/kmsg");
                            return std::to_string(static_cast<int>(r.result.status)) + " " + r.result.message;
                        }),
                        std::to_string(static_cast<int>(FileResult::Status::NotOpened)) +
                            " /proc/kmsg was not opened: reading it would wait for data that may never come.");
}

// --- saving -----------------------------------------------------------------

TEST_F(WholeFileTest, SaveKeepsPermissionsOwnerAndGivesNewFilesTheUmask)
{
    const std::string path = Path("log.txt");
    // The mode 0604 comes from the old file; the save must give it to the new file as well.
    WriteRaw(path, "old\r\n", 0604);
    const bool root = ::geteuid() == 0;
    // Only root can give the file to uid 65534. The save must then keep that owner and group.
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }

    ASSERT_TRUE(WriteFileSafely(path, "new\r\n").Ok());
    EXPECT_EQ(ReadRaw(path), "new\r\n");
    EXPECT_EQ(ModeOf(path), 0604u);
    if (root) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }

    // umask 027 clears group write and every bit for others, so the new file must come out as
    // 0640. The old mask is restored at once, so later tests are unaffected.
    const mode_t old = ::umask(027);
    const FileResult fresh = WriteFileSafely(Path("new.log"), "QSO:\r\n");
    ::umask(old);
    ASSERT_TRUE(fresh.Ok());
    EXPECT_EQ(ModeOf(Path("new.log")), 0640u);
}

TEST_F(WholeFileTest, SaveThroughSymlinksKeepsTheLinks)
{
    // chain.log points to relative.log, which points to store/real.log, while dangling.log points
    // to a file in store that does not exist yet.
    ASSERT_EQ(::mkdir(Path("store").c_str(), 0755), 0);
    WriteRaw(Path("store/real.log"), "old\r\n", 0640);
    ASSERT_EQ(::symlink("store/real.log", Path("relative.log").c_str()), 0);
    ASSERT_EQ(::symlink(Path("relative.log").c_str(), Path("chain.log").c_str()), 0);
    ASSERT_EQ(::symlink("store/later.log", Path("dangling.log").c_str()), 0);

    // Saving through the chain must replace store/real.log, keep its mode 0640, and leave both
    // links as links.
    ASSERT_TRUE(WriteFileSafely(Path("chain.log"), "new\r\n").Ok());
    struct stat st {};
    ASSERT_EQ(::lstat(Path("chain.log").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat(Path("relative.log").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadRaw(Path("store/real.log")), "new\r\n");
    EXPECT_EQ(ModeOf(Path("store/real.log")), 0640u);

    // A link to a file not there yet creates that file and stays a link.
    ASSERT_TRUE(WriteFileSafely(Path("dangling.log"), "first\r\n").Ok());
    // The save through the dangling link made store/later.log and left the link as it was.
    ASSERT_EQ(::lstat(Path("dangling.log").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadRaw(Path("store/later.log")), "first\r\n");

    // The temporary files lived beside the target and are gone.
    EXPECT_EQ(ListDir(Path("store")), (std::vector<std::string>{"later.log", "real.log"}));
    EXPECT_EQ(ListDir(m_dir), (std::vector<std::string>{"chain.log", "dangling.log", "relative.log", "store"}));
}

TEST_F(WholeFileTest, SaveRefusesTargetsItMustNotReplace)
{
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(Path("pipe.log").c_str(), 0644), 0);
    // A 0444 file, and a link to it, are refused by the save for every user, root included.
    WriteRaw(Path("readonly.log"), "keep me\r\n", 0444);
    WriteRaw(Path("plain.log"), "x");
    ASSERT_EQ(::symlink("readonly.log", Path("link-to-readonly.log").c_str()), 0);

    struct Case {
        std::string path;
        std::string pattern;
    };
    const Case cases[] = {
        {Path("folder"), "Access to %1 was denied."},
        {Path("folder/"), "Access to %1 was denied."},
        {Path("pipe.log"), "Access to %1 was denied."},
        // Read-only even for root: the rename would otherwise replace it.
        {Path("readonly.log"), "Access to %1 was denied."},
        {Path("link-to-readonly.log"), "Access to %1 was denied."},
        {Path("no-such-folder/a.log"), "%1 was not found."},
        {Path("plain.log/a.log"), "%1 contains an invalid path."},
        {Path("missing/"), "%1 contains an invalid path."},
        {"", "%1 contains an invalid path."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const FileResult r = WriteFileSafely(c.path, "new\r\n");
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.message, Expand(c.pattern, c.path));
    }
    // After all the refusals, the read-only file still holds its bytes, the FIFO is still a FIFO,
    // and no temporary is left.
    EXPECT_EQ(ReadRaw(Path("readonly.log")), "keep me\r\n");
    struct stat st {};
    ASSERT_EQ(::lstat(Path("pipe.log").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(ListDir(m_dir), (std::vector<std::string>{"folder", "link-to-readonly.log", "pipe.log",
                                                         "plain.log", "readonly.log"}));
}

TEST_F(WholeFileTest, SaveOfANameNearTheLengthLimitWorks)
{
    // The hidden temporary name adds characters; it must still be a valid name.
    const std::string path = Path(std::string(250, 'L') + ".log");
    // The name is 254 characters long. TemporaryIsHidden shows the temporary name as the target's
    // name plus eight characters. That would be 262 here, above the 255-byte name limit of common
    // Linux file systems, so the save cannot use that plain form for this file.
    WriteRaw(path, "old");
    ASSERT_TRUE(WriteFileSafely(path, "new").Ok());
    EXPECT_EQ(ReadRaw(path), "new");
    EXPECT_EQ(ListDir(m_dir).size(), 1u);
}

// A write that takes a few bytes at a time and is now and then interrupted;
// records the order of the calls.
struct Recorder {
    // Call names in order, with each run of writes merged into one "write".
    std::vector<std::string> events;
    // Counts every write call, including those that fail with EINTR.
    std::size_t calls = 0;
};

TEST_F(WholeFileTest, SaveWritesEverythingThroughShortAndInterruptedWritesInASafeOrder)
{
    // Shared, so every copy of the lambdas held by std::function records into the same place.
    auto rec = std::make_shared<Recorder>();
    FileSystemCalls calls = FileSystemCalls::System();
    calls.write = [rec](int fd, const void* data, std::size_t size) -> ssize_t {
        // Counting from 0, calls 1, 4, 7 and so on fail with EINTR before writing anything. The
        // rest write at most 997 bytes, so 100000 bytes take about a hundred real writes, and the
        // save must retry and continue after both kinds of interruption.
        if (rec->calls++ % 3 == 1) {
            errno = EINTR;
            return -1;
        }
        // Merging consecutive writes keeps the expected order independent of how many calls the
        // data took.
        if (rec->events.empty() || rec->events.back() != "write")
            rec->events.push_back("write");
        return ::write(fd, data, std::min<std::size_t>(size, 997));
    };
    calls.fsync = [rec](int fd) {
        rec->events.push_back("fsync");
        return ::fsync(fd);
    };
    calls.close = [rec](int fd) {
        rec->events.push_back("close");
        return ::close(fd);
    };
    calls.renameat = [rec](int dirFd, const char* from, const char* to) {
        rec->events.push_back("rename");
        // renameat gets one folder descriptor for both names, so the source and the target lie in
        // the same folder.
        return ::renameat(dirFd, from, dirFd, to);
    };
    calls.fsyncDirectory = [rec](int fd) {
        rec->events.push_back("fsync folder");
        return ::fsync(fd);
    };

    const std::string bytes = AllBytes(100000);
    WriteRaw(Path("log.txt"), "old");
    const FileResult r = WriteFileSafely(Path("log.txt"), bytes, calls);
    ASSERT_TRUE(r.Ok()) << r.message;
    EXPECT_TRUE(ReadRaw(Path("log.txt")) == bytes);
    // The data is synced and the file closed before the rename makes it visible under the real
    // name. The folder is synced after the rename so that the rename itself reaches the disk.
    EXPECT_EQ(rec->events,
              (std::vector<std::string>{"write", "fsync", "close", "rename", "fsync folder"}));
}

TEST_F(WholeFileTest, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    struct Fault {
        const char* name;
        std::function<void(FileSystemCalls&)> inject;
        std::string pattern; // the expected message; %1 is the path
    };
    // Makes an injector whose write passes at most 4096 bytes per call until `limit` bytes in all
    // are written, then fails with `err`. With limit 10000, the calls take 4096, 4096 and 1808
    // bytes, and the fourth call fails.
    auto failAfter = [](std::size_t limit, int err) {
        return [limit, err](FileSystemCalls& c) {
            // Shared so that copies of the write lambda count together.
            auto written = std::make_shared<std::size_t>(0);
            c.write = [=](int fd, const void* data, std::size_t size) -> ssize_t {
                if (*written >= limit) {
                    errno = err;
                    return -1;
                }
                const ssize_t n = ::write(fd, data, std::min({size, limit - *written, std::size_t{4096}}));
                if (n > 0)
                    *written += static_cast<std::size_t>(n);
                return n;
            };
        };
    };
    // A write that returns 0 without an error sets no errno of its own, so that fault expects the
    // generic message.
    const Fault faults[] = {
        {"disk full after 10000 bytes", failAfter(10000, ENOSPC), "Disk full while accessing %1."},
        {"quota exceeded at once", failAfter(0, EDQUOT), "Disk full while accessing %1."},
        {"I/O error while writing", failAfter(5000, EIO),
         "A hardware I/O error was reported while accessing %1."},
        {"write makes no progress",
         [](FileSystemCalls& c) { c.write = [](int, const void*, std::size_t) -> ssize_t { return 0; }; },
         "Failed to save document."},
        {"fsync reports an I/O error",
         [](FileSystemCalls& c) {
             c.fsync = [](int) {
                 errno = EIO;
                 return -1;
             };
         },
         "A hardware I/O error was reported while accessing %1."},
        {"close reports a late error",
         [](FileSystemCalls& c) {
             // The descriptor is really closed before the late error is reported, so the fake
             // leaves nothing open.
             c.close = [](int fd) {
                 ::close(fd);
                 errno = ENOSPC;
                 return -1;
             };
         },
         "Disk full while accessing %1."},
        {"rename is refused",
         [](FileSystemCalls& c) {
             c.renameat = [](int, const char*, const char*) {
                 errno = EPERM;
                 return -1;
             };
         },
         "Access to %1 was denied."},
        {"rename fails for an unusual reason",
         [](FileSystemCalls& c) {
             // EXDEV has no message of its own and falls back to the unknown-error text.
             c.renameat = [](int, const char*, const char*) {
                 errno = EXDEV;
                 return -1;
             };
         },
         "An unknown error occurred while accessing %1."},
    };

    const std::string old = "START-OF-LOG: 3.0\r\nQSO: 14000 CW\r\nEND-OF-LOG:\r\n";
    // The message shows the path as it was handed over, "./" and all.
    const std::string given = m_dir + "/./log.txt";
    // Each fault starts from the same 0640 file. A failure must leave its bytes, its mode, and a
    // folder holding nothing but the target.
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        WriteRaw(Path("log.txt"), old, 0640);
        FileSystemCalls calls = FileSystemCalls::System();
        f.inject(calls);
        const FileResult r = WriteFileSafely(given, AllBytes(50000), calls);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.message, Expand(f.pattern, given));
        EXPECT_EQ(ReadRaw(Path("log.txt")), old);
        EXPECT_EQ(ModeOf(Path("log.txt")), 0640u);
        EXPECT_EQ(ListDir(m_dir), std::vector<std::string>{"log.txt"});
    }
}

TEST_F(WholeFileTest, TemporaryIsHiddenBesideTheTarget)
{
    std::string from;
    std::string to;
    FileSystemCalls calls = FileSystemCalls::System();
    std::string folder;
    // Records both names and, through the /proc/self/fd link of the descriptor, the folder in
    // which the rename happens.
    calls.renameat = [&](int dirFd, const char* f, const char* t) {
        from = f;
        to = t;
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
        folder = std::filesystem::read_symlink(link).string();
        return ::renameat(dirFd, f, dirFd, t);
    };
    WriteRaw(Path("log.txt"), "old");
    ASSERT_TRUE(WriteFileSafely(Path("log.txt"), "new", calls).Ok());
    // The path is made canonical because the temporary folder's path may itself go through links,
    // while the descriptor's link shows the resolved path.
    EXPECT_EQ(folder, std::filesystem::canonical(m_dir).string());
    EXPECT_EQ(to, "log.txt");
    // The temporary is hidden by a leading dot and tagged with a dot and six more characters:
    // ".log.txt." plus six is 15, the name's 7 plus 8.
    EXPECT_EQ(from.rfind(".log.txt.", 0), 0u) << from;
    EXPECT_EQ(from.size(), to.size() + 8);
}

TEST_F(WholeFileTest, AFailedFolderSyncIsNotReportedAsSuccess)
{
    struct Case {
        int err;
        bool ok;
    };
    // EINVAL: the file system cannot sync folders at all, nothing was lost.
    for (const Case c : {Case{EIO, false}, Case{EINVAL, true}}) {
        SCOPED_TRACE(c.err);
        WriteRaw(Path("log.txt"), "old");
        FileSystemCalls calls = FileSystemCalls::System();
        calls.fsyncDirectory = [err = c.err](int) {
            errno = err;
            return -1;
        };
        const FileResult r = WriteFileSafely(Path("log.txt"), "new", calls);
        EXPECT_EQ(r.Ok(), c.ok);
        EXPECT_EQ(r.message, c.ok ? "" : Expand("A hardware I/O error was reported while accessing %1.", Path("log.txt")));
        // The new bytes are in place in both cases, since the folder sync comes after the rename.
        // Only the reported result differs.
        EXPECT_EQ(ReadRaw(Path("log.txt")), "new");
        EXPECT_EQ(ListDir(m_dir), std::vector<std::string>{"log.txt"});
    }
}

TEST_F(WholeFileTest, IsWritableRegularFile)
{
    WriteRaw(Path("rw.log"), "x", 0644);
    WriteRaw(Path("ro.log"), "x", 0444);
    ASSERT_EQ(::mkdir(Path("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(Path("pipe.log").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("rw.log", Path("link.log").c_str()), 0);
    ASSERT_EQ(::symlink("gone.log", Path("dangling.log").c_str()), 0);

    struct Case {
        std::string path;
        bool expected;
    };
    // Only a regular file the caller may write, reached directly or through a link, counts.
    // Read-only, missing, dangling, folder, FIFO, device and empty-path cases do not.
    const Case cases[] = {
        {Path("rw.log"), true},        {Path("link.log"), true},      {Path("ro.log"), false},
        {Path("missing.log"), false},  {Path("dangling.log"), false}, {Path("folder"), false},
        {Path("pipe.log"), false},     {"/dev/null", false},          {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWritableRegularFile(c.path), c.expected) << c.path;
}

TEST_F(WholeFileTest, UnprivilegedUserMeetsLockedFoldersAndFiles)
{
    // Run as an ordinary user even when the tests run as root, who would
    // pass every permission check.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0755), 0);
    // The folder is made 0555 only after the 0666 file is written into it. The file can then be
    // rewritten, but no entry can be added to the folder.
    ASSERT_EQ(::mkdir(Path("locked").c_str(), 0755), 0);
    const std::string inLocked = Path("locked/log.txt");
    WriteRaw(inLocked, "old\r\n", 0666);
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0555), 0);
    // Mode 0000, so only root may read it.
    WriteRaw(Path("secret.log"), "private\r\n", 0000);
    WriteRaw(Path("theirs.log"), "x", 0644);
    // The ordinary user's own state folder, for the recovery copy.
    const std::string state = Path("state");
    ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
    // As root, theirs.log is given to root and the state folder to uid 65534. The child, which
    // becomes that user, may then make its recovery copy there.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(Path("theirs.log").c_str(), 0, 0), 0);
        ASSERT_EQ(::chown(state.c_str(), 65534, 65534), 0);
    }

    const std::string expected = "writable:1\n"
        "save:\n"
        "new:" + Expand("Access to %1 was denied.", Path("locked/new.log")) + "\n"
        "read:" + Expand("Access to %1 was denied.", Path("secret.log")) + "\n"
        "secret writable:0\n";
    EXPECT_CHILD_REPORT(RunInChild([&] {
                            DropPrivilegesIfRoot();
                            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
                            std::string out;
                            // The file itself is writable, so Save tries, and
                            // since the folder takes no temporary file, the
                            // file is rewritten in place.
                            out += "writable:" + std::to_string(IsWritableRegularFile(inLocked)) + "\n";
                            out += "save:" + WriteFileSafely(inLocked, "new\r\n").message + "\n";
                            // A new file needs the folder.
                            out += "new:" + WriteFileSafely(Path("locked/new.log"), "new").message + "\n";
                            out += "read:" + ReadLogFile(Path("secret.log")).result.message + "\n";
                            out += "secret writable:" + std::to_string(IsWritableRegularFile(Path("secret.log"))) + "\n";
                            return out;
                        }),
                        expected);
    // The in-place rewrite kept the file's mode and added nothing to the locked folder.
    EXPECT_EQ(ReadRaw(inLocked), "new\r\n");
    EXPECT_EQ(ModeOf(inLocked), 0666u);
    EXPECT_EQ(ListDir(Path("locked")), std::vector<std::string>{"log.txt"});
    EXPECT_EQ(ListDir(state + "/vorlisk"), std::vector<std::string>{}) << "the recovery copy stayed";

    // Another user's file that all may read: one of root's made here when
    // the tests run as root, else one that every system has.
    const std::string theirs = ::geteuid() == 0 ? Path("theirs.log") : "/etc/passwd";
    struct stat st {};
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0) << theirs;
    // The check needs a file owned by root that the child may read but not write.
    ASSERT_EQ(st.st_uid, 0u) << theirs;
    EXPECT_CHILD_REPORT(RunInChild([&] {
                            DropPrivilegesIfRoot();
                            return std::to_string(IsWritableRegularFile(theirs));
                        }),
                        "0");
}

// Mounts a 64 KiB tmpfs at `dir` in a private mount namespace of this
// (child) process: directly when allowed, else inside a new user namespace.
void MountSmallFileSystem(const std::string& dir)
{
    // Mount changes are first made private for the whole tree, so the tmpfs mounted next stays
    // inside this namespace and never appears outside the child. size=64k gives a file system that
    // fills quickly.
    const auto mountIt = [&] {
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
    };
    // As root, a new mount namespace is enough. Otherwise the error is kept in why, since the
    // following calls overwrite errno.
    if (::unshare(CLONE_NEWNS) == 0 && mountIt())
        return;
    std::string why = std::strerror(errno);

    // The ids are read before unsharing, because inside the new user namespace they are not mapped
    // until the maps below are written.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        throw ChildSkip{"cannot mount a small tmpfs (" + why + ") nor make a user namespace (" +
                        std::strerror(errno) + ")"};
    const auto put = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    // An unprivileged process must deny setgroups before it may write gid_map. The maps then make
    // the caller root inside the namespace, where it may mount.
    put("/proc/self/setgroups", "deny");
    if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        throw ChildSkip{"cannot map ids in a user namespace: " + std::string(std::strerror(errno))};
    if (!mountIt())
        throw ChildSkip{"the kernel refuses a tmpfs mount: " + std::string(std::strerror(errno))};
}

TEST_F(WholeFileTest, SaveOnARealFullFileSystem)
{
    const std::string mnt = Path("small");
    ASSERT_EQ(::mkdir(mnt.c_str(), 0755), 0);
    const std::string log = mnt + "/log.txt";
    // 8000 bytes fit in 64 KiB but 200000 do not, so the big save must fail for lack of space with
    // the old file still there.
    const std::string old = AllBytes(8000);
    EXPECT_CHILD_REPORT(RunInChild([&] {
                            MountSmallFileSystem(mnt);
                            WriteRaw(log, old, 0600);
                            const FileResult big = WriteFileSafely(log, AllBytes(200000));
                            std::string out = "big:" + big.message + "\n";
                            out += std::string("old kept:") + (ReadRaw(log) == old ? "yes" : "no") + "\n";
                            // The listing shows that the failed temporary was removed. The space
                            // it freed is what lets the small save that follows succeed.
                            for (const std::string& n : ListDir(mnt))
                                out += "entry:" + n + "\n";
                            // The space is back: a small save still works.
                            out += "small ok:" + std::to_string(WriteFileSafely(log, "QSO:\r\n").Ok()) + "\n";
                            out += "small:" + ReadRaw(log) + "\n";
                            return out;
                        }),
                        "big:" + Expand("Disk full while accessing %1.", log) + "\n" +
                            "old kept:yes\nentry:log.txt\nsmall ok:1\nsmall:QSO:\r\n\n");
}

} // namespace
