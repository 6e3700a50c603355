// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A save keeps everything that makes a log the same file: saved by its
// owner, by a member of its group and by root; with an ACL (naming a user
// that does not exist) and a user attribute; with a second name; in a folder
// the saver may not write; at a path close to the length limit. Each save
// runs through the document's real save path in the helper, as the user
// named, on the disk the temporary folder lives on and on a tmpfs. After it
// the log holds the new bytes and its owner, group, mode, every attribute
// and every name are as they were; no temporary or recovery copy is left.
#include "Helper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iostream>
#include <map>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>

using namespace fault;

namespace {

constexpr uid_t kOwner = 1001;
constexpr uid_t kMember = 1002;
constexpr gid_t kOwnerGroup = 1001;
constexpr gid_t kMemberGroup = 1002;
constexpr gid_t kShared = 2000;  // the log's group; owner and member are in it
constexpr gid_t kForeign = 3000; // a group the owner is not in
constexpr uid_t kAclUser = 4242; // named in the ACL, has no passwd entry

const Identity kRoot{0, 0, {}};
const Identity kOwnerId{kOwner, kOwnerGroup, {kShared}};
const Identity kMemberId{kMember, kMemberGroup, {kShared}};

// A POSIX ACL in the kernel's xattr form: user::rw-, user:<u>:rw-,
// group::rw-, mask::rw-, other::r--.
std::string AclWithUser(uid_t user)
{
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const Entry entries[] = {{0x01, 6, UINT32_MAX}, {0x02, 6, user}, {0x04, 6, UINT32_MAX},
                             {0x10, 6, UINT32_MAX}, {0x20, 4, UINT32_MAX}};
    std::string acl("\x02\x00\x00\x00", 4); // version 2
    for (const Entry& e : entries)
        acl.append(reinterpret_cast<const char*>(&e), sizeof e);
    return acl;
}

std::map<std::string, std::string> Attributes(const std::string& path)
{
    std::map<std::string, std::string> all;
    char names[4096];
    const ssize_t n = ::llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[4096];
        const ssize_t v = ::lgetxattr(path.c_str(), names + at, value, sizeof value);
        all[names + at] = v >= 0 ? std::string(value, static_cast<std::size_t>(v)) : "<unreadable>";
    }
    return all;
}

struct Case {
    const char* name;
    const Identity* saver;
    uid_t fileUid;
    gid_t fileGid;
    mode_t fileMode;
    uid_t folderUid;
    gid_t folderGid;
    mode_t folderMode;
    bool acl = false;       // ACL naming kAclUser, and a user attribute
    bool secondName = false;
    bool deepPath = false;
    bool inPlace = false;   // rewritten in its own file (same inode) rather than replaced
};

const Case kCases[] = {
    {"owner saves", &kOwnerId, kOwner, kShared, 0664, kOwner, kShared, 0775},
    {"group member saves", &kMemberId, kOwner, kShared, 0664, kOwner, kShared, 0775, false, false, false, true},
    {"root saves another user's log", &kRoot, kOwner, kShared, 0640, 0, 0, 0755},
    {"owner not in the log's group", &kOwnerId, kOwner, kForeign, 0664, kOwner, kOwnerGroup, 0755,
     false, false, false, true},
    {"ACL and attribute, owner saves", &kOwnerId, kOwner, kShared, 0660, kOwner, kShared, 0775, true},
    {"ACL and attribute, member saves", &kMemberId, kOwner, kShared, 0660, kOwner, kShared, 0775, true, false,
     false, true},
    {"ACL and attribute, root saves", &kRoot, kOwner, kShared, 0660, kOwner, kShared, 0775, true},
    {"two names", &kOwnerId, kOwner, kShared, 0644, kOwner, kShared, 0755, false, true, false, true},
    {"folder the saver may not write", &kMemberId, kMember, kMemberGroup, 0644, 0, 0, 0755, false, false, false,
     true},
    {"path close to the length limit", &kOwnerId, kOwner, kShared, 0644, kOwner, kShared, 0755, false, false,
     true},
};

std::string Describe(const struct stat& st)
{
    return std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " mode " +
           std::to_string(st.st_mode & 07777) + " links " + std::to_string(st.st_nlink);
}

// A folder `depth` levels of long names below `base`, made and owned as
// given, so that `base`/.../`name` is just under the length limit.
std::string DeepFolder(const std::string& base, std::size_t fileNameLength, uid_t uid, gid_t gid)
{
    std::string dir = base;
    for (;;) {
        // Room left for "/" + a folder name, with "/" + the file name and the
        // terminating NUL after it.
        const std::size_t room = PATH_MAX - 1 - dir.size() - 1 - fileNameLength - 1;
        if (room < 2)
            return dir;
        dir += "/" + std::string(std::min<std::size_t>(room - 1, 200), 'd');
        ::mkdir(dir.c_str(), 0755);
        if (::chown(dir.c_str(), uid, gid) != 0)
            return "";
    }
}

class KeepIdentity : public ::testing::Test {
protected:
    // Runs every case in `root`, on the file system named `fs`.
    void RunCases(const std::string& root, const std::string& fs)
    {
        ASSERT_EQ(::chmod(root.c_str(), 0755), 0);
        const std::string oldLog = "OLD LOG\r\n" + kEnd;
        const std::string newLog = "NEW LOG\x1a\xff\r\n";
        int n = 0;
        for (const Case& c : kCases) {
            SCOPED_TRACE(fs + ": " + c.name);
            const std::string caseDir = root + "/case" + std::to_string(n++);
            ASSERT_EQ(::mkdir(caseDir.c_str(), 0755), 0);
            // The saver's own state folder, for a recovery copy.
            const std::string state = caseDir + "/state";
            ASSERT_EQ(::mkdir(state.c_str(), 0700), 0);
            ASSERT_EQ(::chown(state.c_str(), c.saver->uid, c.saver->gid), 0);
            const std::string source = caseDir + "/source";
            WriteBytes(source, newLog);
            ASSERT_EQ(::chmod(source.c_str(), 0644), 0);

            std::string folder = caseDir + "/logs";
            ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
            std::string name = "contest.log";
            if (c.deepPath) {
                name = std::string(60, 'L') + ".log";
                folder = DeepFolder(folder, name.size(), c.folderUid, c.folderGid);
                ASSERT_FALSE(folder.empty());
            }
            const std::string target = folder + "/" + name;
            if (c.deepPath) {
                ASSERT_GT(target.size(), PATH_MAX - 10u);
                ASSERT_LT(target.size(), static_cast<std::size_t>(PATH_MAX));
            }
            WriteBytes(target, oldLog);
            ASSERT_EQ(::chown(target.c_str(), c.fileUid, c.fileGid), 0);
            ASSERT_EQ(::chmod(target.c_str(), c.fileMode), 0);
            if (c.acl) {
                const std::string acl = AclWithUser(kAclUser);
                if (::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
                    ::setxattr(target.c_str(), "user.contest", "CQ WW", 5, 0) != 0) {
                    std::cout << "[ SKIPPED  ] LOUDLY: " << fs << ": " << c.name
                              << ": the file system refuses an ACL or a user attribute: " << std::strerror(errno)
                              << std::endl;
                    ++m_skipped;
                    continue;
                }
            }
            const std::string otherName = folder + "/other-name.log";
            if (c.secondName) {
                ASSERT_EQ(::link(target.c_str(), otherName.c_str()), 0);
            }
            ASSERT_EQ(::chown(folder.c_str(), c.folderUid, c.folderGid), 0);
            ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);

            struct stat before {};
            ASSERT_EQ(::stat(target.c_str(), &before), 0);
            const auto attributesBefore = Attributes(target);
            const auto namesBefore = ListFolder(folder);

            ChildOptions options;
            options.as = c.saver;
            options.extraEnv = {"XDG_STATE_HOME=" + state};
            const HelperRun run = RunHelper("save", folder, target, source, options);
            if (WIFEXITED(run.status) && WEXITSTATUS(run.status) >= 125) {
                FAIL() << "cannot run the helper as uid " << c.saver->uid << ": " << DescribeStatus(run.status);
            }
            EXPECT_EQ(DescribeStatus(run.status), "exit 0") << run.output;
            EXPECT_EQ(run.messages, std::vector<std::string>{});

            EXPECT_EQ(Difference(ReadBytes(target), newLog + kEnd), "");
            struct stat after {};
            ASSERT_EQ(::stat(target.c_str(), &after), 0);
            EXPECT_EQ(Describe(after), Describe(before));
            EXPECT_EQ(Attributes(target), attributesBefore);
            EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace)
                << (c.inPlace ? "expected a rewrite in place" : "expected a replacement");
            if (c.secondName) {
                EXPECT_EQ(Difference(ReadBytes(otherName), newLog + kEnd), "") << "the other name was cut off";
            }
            EXPECT_EQ(ListFolder(folder), namesBefore) << "a temporary file was left";
            EXPECT_EQ(ListFolder(state + "/vorlisk"), std::vector<std::string>{}) << "the recovery copy stayed";
            ++m_ran;
        }
        std::cout << "[ figures  ] " << fs << ": identity cases saved and checked: " << m_ran << ", skipped: "
                  << m_skipped << std::endl;
        if (m_skipped > 0)
            GTEST_SKIP() << "SKIPPED LOUDLY: " << m_skipped << " of the cases on " << fs
                         << " were not tested: the file system refuses an ACL or a user attribute (see above)";
    }

    int m_ran = 0;
    int m_skipped = 0;
};

std::string FileSystemName(const std::string& path)
{
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0)
        return "unknown file system";
    switch (fs.f_type) {
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x58465342: return "xfs";
    case 0x9123683E: return "btrfs";
    default: return "file system 0x" + std::to_string(fs.f_type);
    }
}

// A tmpfs mounted for the test, unmounted at the end.
class TmpfsMount {
public:
    explicit TmpfsMount(const std::string& at) : m_at(at)
    {
        ::mkdir(at.c_str(), 0755);
        if (::mount("vorlisk-test", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64m,mode=0755") != 0)
            m_error = std::strerror(errno);
    }
    ~TmpfsMount()
    {
        if (m_error.empty())
            ::umount2(m_at.c_str(), MNT_DETACH);
    }
    const std::string& Error() const { return m_error; }

private:
    std::string m_at;
    std::string m_error;
};

} // namespace

TEST_F(KeepIdentity, OnTheDiskOfTheTemporaryFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "SKIPPED LOUDLY: needs root to make files of other users and to act as them";
    ASSERT_EQ(::getpwuid(kAclUser), nullptr) << "uid " << kAclUser << " was meant to be a user that does not exist";
    TempFolder root;
    RunCases(root.Path(), FileSystemName(root.Path()));
}

TEST_F(KeepIdentity, OnATmpfs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "SKIPPED LOUDLY: needs root to mount a tmpfs and to act as other users";
    TempFolder root;
    ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0);
    const std::string at = root / "tmpfs";
    TmpfsMount mount(at);
    if (!mount.Error().empty())
        GTEST_SKIP() << "SKIPPED LOUDLY: the kernel refuses a tmpfs mount here: " << mount.Error();
    RunCases(at, FileSystemName(at));
}
