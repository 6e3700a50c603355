// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which file a path names: the file system resolves links and "..", names
// are bytes, and one file is one file under any of its names.
#include "files/FileIdentity.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a fresh folder under /tmp and may change the working folder, so the fixture
// records where it started and TearDown returns there.
class FileIdentityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the trailing XXXXXX in place, so the template must be a writable
        // buffer, and afterwards it holds the new folder's name.
        std::string tmpl = "/tmp/vorlisk-identity-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr) << std::strerror(errno);
        // root is kept resolved because /tmp may itself be reached through a link; the expected
        // paths are built from root with At, and RealPath results would otherwise differ from them
        // by that prefix.
        char* real = ::realpath(tmpl.c_str(), nullptr);
        root = real;
        std::free(real);
        char* cwd = ::getcwd(nullptr, 0);
        previousFolder = cwd;
        std::free(cwd);
    }

    void TearDown() override
    {
        // The working folder goes back first because a test may be standing inside root, which the
        // next line removes.
        ASSERT_EQ(::chdir(previousFolder.c_str()), 0);
        std::system(("rm -rf '" + root + "'").c_str());
    }

    std::string At(const std::string& name) const { return root + "/" + name; }

    void File(const std::string& name) const
    {
        const int fd = ::open(At(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A failed ASSERT inside a void helper returns only from the helper; the test body keeps
        // running.
        ASSERT_GE(fd, 0) << name << ": " << std::strerror(errno);
        ::close(fd);
    }
    void Folder(const std::string& name) const { ASSERT_EQ(::mkdir(At(name).c_str(), 0755), 0) << name; }
    void Link(const std::string& target, const std::string& name) const
    {
        // symlink stores the target as given, so a relative target is resolved from the link's own
        // folder, not from the working folder.
        ASSERT_EQ(::symlink(target.c_str(), At(name).c_str()), 0) << name;
    }

    std::string root;
    std::string previousFolder;
};

} // namespace

TEST_F(FileIdentityTest, TheRealPathIsWhatTheFileSystemResolves)
{
    // logs -> real/sub, so "logs/../cabrillo" is real/cabrillo; taken as
    // text, ".." would lead to the decoy beside the link instead.
    Folder("real");
    Folder("real/sub");
    Folder("real/cabrillo");
    File("real/cabrillo/2024.log");
    Folder("cabrillo");
    File("cabrillo/2024.log");
    Link(At("real/sub"), "logs");
    Link("real/cabrillo/2024.log", "link.log");            // a relative link
    Link("link.log", "link-to-link.log");
    File("caf\xe9.log");
    // A name of exactly NAME_MAX bytes, the longest that one component may have, must still
    // resolve.
    const std::string longName(NAME_MAX, 'n');
    File(longName);
    ASSERT_EQ(::chdir(root.c_str()), 0);

    // The ./cabrillo/../cabrillo//2024.log row passes through no link, so it ends in the decoy
    // folder and the doubled slash collapses.
    const struct {
        std::string path;
        std::string real;
    } cases[] = {
        {At("logs/../cabrillo/2024.log"), At("real/cabrillo/2024.log")},
        {"logs/../cabrillo/2024.log", At("real/cabrillo/2024.log")},
        {"./cabrillo/../cabrillo//2024.log", At("cabrillo/2024.log")},
        {"link.log", At("real/cabrillo/2024.log")},
        {At("link-to-link.log"), At("real/cabrillo/2024.log")},
        {"caf\xe9.log", At("caf\xe9.log")},
        {longName, At(longName)},
        {At("logs"), At("real/sub")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        const RealPathResult r = RealPath(c.path);
        EXPECT_EQ(r.error, 0) << std::strerror(r.error);
        EXPECT_EQ(r.path, c.real);
    }
}

TEST_F(FileIdentityTest, APathThatLeadsNowhereHasNoRealPathAndSaysWhy)
{
    Link("loop-b", "loop-a");
    Link("loop-a", "loop-b");
    // The link exists but its target does not, which gives ENOENT just like a name that is missing
    // outright.
    Link("missing", "dangling.log");
    File("file");
    ASSERT_EQ(::chdir(root.c_str()), 0);
    // One component of NAME_MAX + 1 bytes and a whole path of PATH_MAX + 1 bytes both give
    // ENAMETOOLONG; an empty path gives EINVAL.
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {"", EINVAL},
        {"missing.log", ENOENT},
        {"dangling.log", ENOENT},
        {"loop-a", ELOOP},
        {"file/below-a-file", ENOTDIR},
        {std::string(NAME_MAX + 1, 'n'), ENAMETOOLONG},
        {"/" + std::string(PATH_MAX, 'p'), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 80));
        const RealPathResult r = RealPath(c.path);
        EXPECT_EQ(r.error, c.error) << std::strerror(r.error);
        EXPECT_TRUE(r.path.empty());
    }
}

TEST_F(FileIdentityTest, OneFileUnderAnyNameIsTheSameFile)
{
    Folder("sub");
    File("a.log");
    File("b.log");
    Link("a.log", "soft.log");
    // A hard link is a second name for the same file, so it counts as the same file as a.log.
    ASSERT_EQ(::link(At("a.log").c_str(), At("hard.log").c_str()), 0);
    ASSERT_EQ(::chdir(At("sub").c_str()), 0);
    const struct {
        std::string other;
        bool same;
    } cases[] = {
        {At("a.log"), true},
        {"../a.log", true},
        {At("sub/../soft.log"), true},
        {At("hard.log"), true},
        {At("b.log"), false},
        {At("missing.log"), false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        EXPECT_EQ(IsSameFile(At("a.log"), c.other), c.same);
        // Each pair is checked both ways round; a missing or empty name is never the same as an
        // existing file.
        EXPECT_EQ(IsSameFile(c.other, At("a.log")), c.same);
    }
    // A file that was replaced by another under its name is another file.
    ASSERT_EQ(::rename(At("b.log").c_str(), At("hard.log").c_str()), 0);
    EXPECT_FALSE(IsSameFile(At("a.log"), At("hard.log")));
}

TEST_F(FileIdentityTest, TheWorkingFolderAndAbsolutePathsKeepTheirBytes)
{
    Folder("caf\xe9");
    ASSERT_EQ(::chdir(At("caf\xe9").c_str()), 0);
    EXPECT_EQ(CurrentDirectory(), At("caf\xe9"));
    EXPECT_EQ(AbsolutePath("new.log"), At("caf\xe9/new.log"));
    EXPECT_EQ(AbsolutePath("../x/../y"), At("caf\xe9/../x/../y")) << "nothing is resolved as text";
    EXPECT_EQ(AbsolutePath("/abs/../path"), "/abs/../path");

    // The folder of a chosen file, entered as the system resolves it.
    Folder("real");
    Folder("real/sub");
    Link(At("real/sub"), "caf\xe9/link");
    // link points at real/sub, so link/.. is real; ChangeToFolderOf enters the folder as the
    // system resolves it, and chosen.log itself need not exist.
    EXPECT_TRUE(ChangeToFolderOf(At("caf\xe9/link/../chosen.log")));
    EXPECT_EQ(CurrentDirectory(), At("real"));
    EXPECT_TRUE(ChangeToFolderOf("sub/chosen.log"));
    EXPECT_EQ(CurrentDirectory(), At("real/sub"));
    EXPECT_TRUE(ChangeToFolderOf("chosen.log"));
    EXPECT_EQ(CurrentDirectory(), At("real/sub"));
    // A missing folder returns false and leaves the working folder where it was.
    EXPECT_FALSE(ChangeToFolderOf(At("missing/chosen.log")));
    EXPECT_EQ(CurrentDirectory(), At("real/sub"));

    EXPECT_EQ(FileNameOf("/a/b/caf\xe9.log"), "caf\xe9.log");
    EXPECT_EQ(FileNameOf("plain"), "plain");
    EXPECT_EQ(FileNameOf("/"), "");
}
