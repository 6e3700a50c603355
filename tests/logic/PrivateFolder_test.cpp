// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program's private folders under the user's folders and the recovery
// copies kept in one: where they are, that they stay private, and that
// nothing in them is reached through a link.
#include "FileProbes.h"
#include "files/PrivateFolder.h"
#include "files/RecoveryCopy.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

// A fresh folder and the user folders' environment pointed into it.
class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "vorlisk-private-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        for (const char* name : {"HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
            const char* v = std::getenv(name);
            m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        ::setenv("HOME", (m_dir + "/home").c_str(), 1);
        ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_CACHE_HOME");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace

TEST_F(PrivateFolderTest, BaseFoldersFollowTheEnvironmentWithTheUsualFallbacks)
{
    EXPECT_EQ(UserFolderPath(UserFolder::State), Path("home/.local/state"));
    EXPECT_EQ(UserFolderPath(UserFolder::Runtime), Path("home/.cache")) << "no runtime folder: the cache";
    ::setenv("XDG_STATE_HOME", "relative/state", 1); // only absolute paths count
    ::setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
    EXPECT_EQ(UserFolderPath(UserFolder::State), Path("home/.local/state"));
    EXPECT_EQ(UserFolderPath(UserFolder::Runtime), Path("cache"));
    ::setenv("XDG_STATE_HOME", Path("state").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", Path("missing-runtime").c_str(), 1); // not there: the cache
    EXPECT_EQ(UserFolderPath(UserFolder::State), Path("state"));
    EXPECT_EQ(UserFolderPath(UserFolder::Runtime), Path("cache"));
    ASSERT_EQ(::mkdir(Path("runtime").c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", Path("runtime").c_str(), 1);
    EXPECT_EQ(UserFolderPath(UserFolder::Runtime), Path("runtime"));
}

TEST_F(PrivateFolderTest, FoldersAreMadePrivateAndNeverReachedThroughALink)
{
    // Made where missing, base folders included, all mode 0700.
    const PrivateFolder made = OpenPrivateFolder(UserFolder::State, "vorlisk/deeper", true);
    ASSERT_TRUE(made.fd.Valid()) << made.problem;
    EXPECT_EQ(made.path, Path("home/.local/state/vorlisk/deeper"));
    for (const char* p : {"home/.local", "home/.local/state", "home/.local/state/vorlisk", "home/.local/state/vorlisk/deeper"})
        EXPECT_EQ(EntryModeOf(Path(p)), 0700u) << p;
    // Without `create`, a missing folder is simply not there.
    const PrivateFolder missing = OpenPrivateFolder(UserFolder::State, "other", false);
    EXPECT_FALSE(missing.fd.Valid());
    EXPECT_EQ(missing.error, ENOENT);

    // A folder of ours opened up by hand is closed again.
    ASSERT_EQ(::chmod(Path("home/.local/state/vorlisk").c_str(), 0755), 0);
    EXPECT_TRUE(OpenPrivateFolder(UserFolder::State, "vorlisk", false).fd.Valid());
    EXPECT_EQ(EntryModeOf(Path("home/.local/state/vorlisk")), 0700u);

    // A link in the program's own place is refused, even to a good folder;
    // the base folder itself may be a link (a home on another disk).
    ASSERT_EQ(::mkdir(Path("elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(Path("elsewhere").c_str(), Path("home/.local/state/linked").c_str()), 0);
    const PrivateFolder linked = OpenPrivateFolder(UserFolder::State, "linked", true);
    EXPECT_FALSE(linked.fd.Valid());
    EXPECT_EQ(linked.problem, Path("home/.local/state/linked") + " is not a folder.");
    ASSERT_EQ(::symlink(Path("home/.local/state").c_str(), Path("state-link").c_str()), 0);
    ::setenv("XDG_STATE_HOME", Path("state-link").c_str(), 1);
    EXPECT_TRUE(OpenPrivateFolder(UserFolder::State, "vorlisk", false).fd.Valid());
}

TEST_F(PrivateFolderTest, PrivateFilesAreNewNeverLinkedAndOnlyOurs)
{
    const PrivateFolder folder = OpenPrivateFolder(UserFolder::State, "vorlisk", true);
    ASSERT_TRUE(folder.fd.Valid());
    const int fd = CreatePrivateFile(folder.fd.Get(), "copy");
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(EntryModeOf(folder.path + "/copy"), 0600u);
    EXPECT_EQ(CreatePrivateFile(folder.fd.Get(), "copy"), -1);
    EXPECT_EQ(errno, EEXIST);
    // A link planted under the name the program is about to use is not
    // followed to write somewhere else.
    ASSERT_EQ(::symlink(Path("victim").c_str(), (folder.path + "/planted").c_str()), 0);
    EXPECT_EQ(CreatePrivateFile(folder.fd.Get(), "planted"), -1);
    EXPECT_FALSE(std::filesystem::exists(Path("victim")));
}

TEST_F(PrivateFolderTest, OldEntriesGoAndLinksAreNotFollowed)
{
    const PrivateFolder folder = OpenPrivateFolder(UserFolder::Runtime, "vorlisk/mail", true);
    ASSERT_TRUE(folder.fd.Valid());
    const std::string base = folder.path + "/";
    ASSERT_EQ(::mkdir((base + "old").c_str(), 0700), 0);
    std::ofstream(base + "old/Untitled") << "x";
    ASSERT_EQ(::mkdir((base + "fresh").c_str(), 0700), 0);
    std::ofstream(Path("keep-me")) << "y";
    ASSERT_EQ(::symlink(Path("keep-me").c_str(), (base + "old-link").c_str()), 0);
    const std::time_t now = std::time(nullptr);
    const timespec twoDaysAgo[2] = {{now - 2 * 86400, 0}, {now - 2 * 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (base + "old").c_str(), twoDaysAgo, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (base + "old-link").c_str(), twoDaysAgo, AT_SYMLINK_NOFOLLOW), 0);

    RemoveEntriesOlderThan(folder.fd.Get(), 86400, now);
    EXPECT_EQ(FolderEntries(folder.fd.Get()), std::vector<std::string>{"fresh"});
    EXPECT_EQ(ReadBytes(Path("keep-me")), "y");
}

TEST_F(PrivateFolderTest, ARecoveryCopyIsWholePrivateAndLockedWhileItsSaveRuns)
{
    const std::string longName(NAME_MAX, 'L');
    {
        RecoveryCopy copy;
        ASSERT_TRUE(copy.Make(longName, std::string("OLD\0LOG\r\n", 9))) << copy.Problem();
        const std::string name = copy.Path().substr(copy.Path().rfind('/') + 1);
        EXPECT_LE(name.size(), static_cast<std::size_t>(NAME_MAX));
        EXPECT_EQ(name.substr(0, 100), longName.substr(0, 100));
        EXPECT_EQ(ReadBytes(copy.Path()), std::string("OLD\0LOG\r\n", 9));
        EXPECT_EQ(EntryModeOf(copy.Path()), 0600u);
        // Its save is still running: not a leftover.
        EXPECT_EQ(LeftoverRecoveryCopies(), std::vector<std::string>{});
    } // the save ends without removing it (as when the old bytes could not be put back)
    const std::vector<std::string> left = LeftoverRecoveryCopies();
    ASSERT_EQ(left.size(), 1u);

    RecoveryCopy done;
    ASSERT_TRUE(done.Make("contest.log", "OLD"));
    const std::string path = done.Path();
    done.Remove();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(LeftoverRecoveryCopies(), left);
}
