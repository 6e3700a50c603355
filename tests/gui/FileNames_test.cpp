// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File names in the running program: a log's path is its file's real path,
// one file is one log under any of its names, and names that are not UTF-8
// (or very long) open, save in place, show readably and come back from the
// settings file after a restart.
// GCC's optimiser warns falsely about the std::optional<QString> answers
// of the fixture's fake file dialogs in this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "AppFixture.h"
#include "FolderNames.h"

#include "frame/CMainFrame.h"
#include "framework/CommandIds.h"
#include "framework/SendMail.h"
#include "text/ReadableText.h"

#include <QAction>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture for the file-name tests; its helpers wrap POSIX calls so that a failed setup step fails
// the test with the offending path printed.
class FileNamesTest : public AppFixture {
protected:
    // The fixture's own clean-up runs first, then the shell removes what is left; the path is in
    // single quotes so that blanks in it stay one argument.
    void TearDown() override
    {
        AppFixture::TearDown();
        // Links, FIFOs and folders deeper than the temporary folder's own
        // clean-up goes: removed by the system's tool.
        std::system(("rm -rf '" + folder.path().toStdString() + "'").c_str());
    }

    static void MakeFolder(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path; }
    // The target is stored as given, so a relative target such as "a.log" is resolved from the
    // link's own folder, not from the working folder.
    static void MakeLink(const std::string& target, const std::string& path)
    {
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
    }
    // lstat looks at the name itself without following it, so this is true only while the name is
    // still a link; a missing name gives false.
    static bool IsLink(const std::string& path)
    {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }
    static std::vector<std::string> Names(const std::string& folder) { return FolderNames(folder); }
    static QString Caption(CVorliskApp& program) { return program.MainFrame()->windowTitle(); }
    static std::string FirstMenuEntry(CVorliskApp& program)
    {
        return program.MainFrame()->Action(ID_FILE_MRU_FILE1)->text().toStdString();
    }

    // Queues the path as the fake open dialog's next answer, which has to happen before the File
    // Open command that takes it.
    void Open(const std::string& path)
    {
        dialogs.openAnswers.push_back(QString::fromStdString(path));
        app.OnFileOpen();
    }
};

// Appended by the tests before a save; each saved file is expected to read as its old text, then
// this line, then END-OF-LOG:.
const std::string kEdit = "QSO: edited\r\n";

} // namespace

TEST_F(FileNamesTest, AFolderLinkFollowedByDotDotSavesTheLogThatWasShown)
{
    // home/logs leads to real/sub, so home/logs/../cabrillo is real/cabrillo;
    // taken as text it would be the other home/cabrillo.
    for (const char* folder : {"real", "real/sub", "real/cabrillo", "home", "home/cabrillo"})
        MakeFolder(Path(folder));
    // An absolute link: home/logs resolves to real/sub, whose parent is real.
    MakeLink(Path("real/sub"), Path("home/logs"));
    // Both candidate files have the same name but different contents, so the text read back shows
    // which one was opened and which one was written.
    WriteFile(Path("real/cabrillo/2024.log"), "REAL\r\n");
    WriteFile(Path("home/cabrillo/2024.log"), "DECOY\r\n");

    ASSERT_TRUE(Start({"home/logs/../cabrillo/2024.log"}));
    EXPECT_EQ(Text(), "REAL\r\n");
    EXPECT_EQ(Doc().GetPathName(), Path("real/cabrillo/2024.log"));
    EXPECT_EQ(Caption(app), "2024.log - Vorlisk");
    app.View()->AppendAtEnd(kEdit);
    app.OnFileSave();
    EXPECT_TRUE(dialogs.saveProposals.empty()) << "saved in place";
    EXPECT_EQ(ReadFile(Path("real/cabrillo/2024.log")), "REAL\r\n" + kEdit + "END-OF-LOG:\r\n");
    EXPECT_EQ(ReadFile(Path("home/cabrillo/2024.log")), "DECOY\r\n");
    EXPECT_EQ(app.RecentFiles().Entries(), std::vector<std::string>{Path("real/cabrillo/2024.log")});
    EXPECT_TRUE(messages.empty());
}

TEST_F(FileNamesTest, ALinkOpensTheLogItPointsToAndStaysALink)
{
    WriteFile(Path("a.log"), "A\r\n");
    // Relative targets: link-to-link.log leads to link.log, which leads to a.log, all in the same
    // folder.
    MakeLink("a.log", Path("link.log"));
    MakeLink("link.log", Path("link-to-link.log"));

    ASSERT_TRUE(Start({Path("link-to-link.log")}));
    EXPECT_EQ(Text(), "A\r\n");
    EXPECT_EQ(Doc().GetPathName(), Path("a.log"));
    EXPECT_EQ(Caption(app), "a.log - Vorlisk");
    EXPECT_EQ(FirstMenuEntry(app), "&1 a.log");
    app.View()->AppendAtEnd(kEdit);
    app.OnFileSave();
    EXPECT_EQ(ReadFile(Path("a.log")), "A\r\n" + kEdit + "END-OF-LOG:\r\n");
    EXPECT_TRUE(IsLink(Path("link.log")));
    EXPECT_TRUE(IsLink(Path("link-to-link.log")));
    // Exactly these three names remain: the save wrote through the links into a.log and left no
    // extra file beside them.
    EXPECT_EQ(Names(folder.path().toStdString()), (std::vector<std::string>{"a.log", "link-to-link.log", "link.log"}));
}

TEST_F(FileNamesTest, TheOpenLogUnderAnyOtherNameOnlyComesForward)
{
    MakeFolder(Path("sub"));
    MakeFolder(Path("elsewhere"));
    WriteFile(Path("a.log"), "ON DISK\r\n");
    WriteFile(Path("b.log"), "B\r\n");
    MakeLink("a.log", Path("link.log"));
    // to-sub leads to sub, so elsewhere/to-sub/.. is the top folder and elsewhere/to-sub/../a.log
    // is a.log itself.
    MakeLink(Path("sub"), Path("elsewhere/to-sub"));
    // A hard link has no target to follow: hard.log is a second name of the same file, not a path
    // that resolves to a.log.
    ASSERT_EQ(::link(Path("a.log").c_str(), Path("hard.log").c_str()), 0);

    ASSERT_TRUE(Start({Path("a.log")}));
    // An unsaved edit, so that a reload would show as lost text and opening a different log would
    // bring a save prompt.
    app.View()->AppendAtEnd(kEdit);
    const std::string others[] = {
        Path("link.log"), Path("hard.log"), Path("sub/../a.log"), Path("elsewhere/to-sub/../a.log"),
        "./a.log", // relative to the working folder, which the dialog made the log's
    };
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        Open(other);
        EXPECT_TRUE(messages.empty()) << "no save prompt";
        EXPECT_EQ(Text(), "ON DISK\r\n" + kEdit) << "no reload";
        EXPECT_TRUE(Doc().IsModified());
        EXPECT_EQ(Doc().GetPathName(), Path("a.log"));
    }
    // Another file is another log: the save prompt comes.
    answers.push_back(MessageAnswer::Cancel);
    Open(Path("b.log"));
    EXPECT_EQ(messages, std::vector<std::string>{"Save changes to a.log?"});
}

TEST_F(FileNamesTest, NamesThatAreNotUtf8OrVeryLongWorkThroughARestart)
{
    // A path near the system's limit: folders of 200 bytes, about 4000 in all.
    std::string deep = folder.path().toStdString();
    // Adds 200-byte folders while the path plus 210 bytes of room stays below PATH_MAX - 100; with
    // PATH_MAX 4096 it stops once the path is 3786 bytes or more.
    while (deep.size() + 210 < PATH_MAX - 100) {
        deep += "/" + std::string(200, 'd');
        MakeFolder(deep);
    }
    // The longest name a file may have, none of it UTF-8.
    const std::string longName = std::string(NAME_MAX - 4, '\xe9') + ".log";
    std::string longShown;
    // The expected shown name repeats a two-byte UTF-8 sequence once per byte of the name's stem,
    // so it is longer than NAME_MAX bytes.
    for (int i = 0; i < NAME_MAX - 4; ++i)
        longShown += "\xc3\xa9";
    longShown += ".log";
    const struct {
        std::string path;
        std::string caption;  // before " - Vorlisk"
        bool inWorkingFolder; // the menu shows the name alone
    } cases[] = {
        {Path("caf\xe9.log"), "caf\xc3\xa9.log", true},
        {Path("J\xc3\xbcrgen.log"), "J\xc3\xbcrgen.log", true},
        {Path("\xff\xfe\x80 two\nlines.log"), "\xc3\xbf\xc3\xbe\xe2\x82\xac two\xe2\x90\x8alines.log", true},
        {Path(longName), longShown, true},
        {deep + "/deep-caf\xe9.log", "deep-caf\xc3\xa9.log", false},
    };
    // Each case runs two program instances: the first opens, edits, saves and exits; the second
    // starts with no file and reopens the log from its recent-file list.
    for (const auto& c : cases) {
        // Only the first 100 bytes of the readable name are used, since the deep path runs to
        // thousands of bytes.
        SCOPED_TRACE(ReadableFileName(c.path).substr(0, 100));
        WriteFile(c.path, "LOG\r\n");
        // Only the top folder is listed; the same listing after the save shows that no second file
        // was made there.
        const std::vector<std::string> before = Names(folder.path().toStdString());
        {
            CVorliskApp first;
            first.SetFileDialogs(&dialogs);
            ASSERT_TRUE(first.InitInstance({c.path}));
            EXPECT_EQ(Caption(first).toStdString(), c.caption + " - Vorlisk");
            first.View()->AppendAtEnd(kEdit);
            first.OnFileSave();
            EXPECT_TRUE(dialogs.saveProposals.empty()) << "saved in place, not through Save As";
            EXPECT_EQ(ReadFile(c.path), "LOG\r\n" + kEdit + "END-OF-LOG:\r\n");
            EXPECT_EQ(Names(folder.path().toStdString()), before) << "no second file";
            if (c.inWorkingFolder) {
                EXPECT_EQ(FirstMenuEntry(first), "&1 " + c.caption);
            } else {
                // The path's first component with its leading slash: for "/tmp/x/y.log", find('/',
                // 1) is 4, giving "/tmp".
                const std::string top = c.path.substr(0, c.path.find('/', 1));
                EXPECT_EQ(FirstMenuEntry(first), "&1 " + top + "/.../deep-caf\xc3\xa9.log") << "a long path, shortened";
            }
            first.ExitInstance();
        }
        CVorliskApp second;
        second.SetFileDialogs(&dialogs);
        // No file on the command line, so the only way back to the log is the recent-file entry.
        ASSERT_TRUE(second.InitInstance({}));
        ASSERT_FALSE(second.RecentFiles().Entries().empty());
        EXPECT_EQ(second.RecentFiles().Entries()[0], c.path) << "byte for byte from the settings file";
        second.OnFileRecent(0);
        EXPECT_EQ(std::string(second.View()->Text()), "LOG\r\n" + kEdit + "END-OF-LOG:\r\n");
        EXPECT_EQ(Caption(second).toStdString(), c.caption + " - Vorlisk");
        EXPECT_TRUE(messages.empty());
        second.ExitInstance();
    }
}

TEST_F(FileNamesTest, TheSettingsFileKeepsUtf8NamesAsTextAndReadsOlderFiles)
{
    const std::string utf8 = "/home/op/J\xc3\xbcrgen & co/a.log";
    const std::string latin1 = "/home/op/caf\xe9.log";
    ProfileSettings::Save({utf8, latin1}, 0);
    const std::string ini = ReadFile(ProfileSettings::FilePath().toStdString());
    // A UTF-8 name is written as plain text after its key.
    EXPECT_NE(ini.find("File1=" + utf8), std::string::npos) << ini;
    // A name that is not UTF-8 is written in the @ByteArray form of Qt's ini settings, with the
    // byte escaped, so its bytes survive in the text file.
    EXPECT_NE(ini.find("File2=@ByteArray(/home/op/caf\\xe9.log)"), std::string::npos) << ini;
    EXPECT_EQ(ProfileSettings::Load().recentFiles, (std::vector<std::string>{utf8, latin1}));

    // As an earlier version wrote it.
    WriteFile(ProfileSettings::FilePath().toStdString(),
              "[Recent File List]\nFile1=/home/op/logs/a.log\nFile2=/tmp/J\xc3\xbcrgen.log\n"
              "[Settings]\nPreviewPages=2\n");
    const ProfileValues old = ProfileSettings::Load();
    EXPECT_EQ(old.recentFiles, (std::vector<std::string>{"/home/op/logs/a.log", "/tmp/J\xc3\xbcrgen.log"}));
    EXPECT_EQ(old.previewPages, 2);
}

TEST_F(FileNamesTest, LinksThatLeadToNoLogGiveTheirMessageAndKeepTheLog)
{
    MakeFolder(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
    MakeLink("loop-b", Path("loop-a"));
    MakeLink("loop-a", Path("loop-b"));
    MakeLink("gone.log", Path("dangling.log"));
    MakeLink("folder", Path("to-folder.log"));
    MakeLink("pipe", Path("to-pipe.log"));
    MakeLink("/dev/zero", Path("to-device.log"));
    WriteFile(Path("a.log"), "A\r\n");
    ASSERT_TRUE(Start({Path("a.log")}));

    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"loop-a", " contains an invalid path."},
        {"dangling.log", " was not found."},
        {"to-folder.log", ""}, // "Access to %1 was denied."
        {"to-pipe.log", ""},
        {"to-device.log", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        Open(Path(c.name));
        // An empty message field stands for the denied form, whose path comes in the middle rather
        // than at the front.
        const std::string expected =
            c.message.empty() ? "Access to " + Path(c.name) + " was denied." : Path(c.name) + c.message;
        EXPECT_EQ(messages, std::vector<std::string>{expected}) << "the path as it was given";
        EXPECT_EQ(Text(), "A\r\n");
        EXPECT_EQ(Doc().GetPathName(), Path("a.log"));
    }
}

TEST_F(FileNamesTest, ALogWhoseNameCannotBeHandedToTheMailProgramGoesAsACopy)
{
    const std::string script = Path("mailer.sh");
    // The script copies its second argument to mail-copy, so that file shows what was handed to
    // the mail program.
    WriteFile(script, "#!/bin/sh\ncp \"$2\" \"" + Path("mail-copy") + "\"\n");
    ::chmod(script.c_str(), 0700);
    WriteFile(Path("caf\xe9.log"), "LOG\r\nEND-OF-LOG:\r\n");
    ASSERT_TRUE(Start({Path("caf\xe9.log")}));
    app.Mail().SetMailProgram(QString::fromStdString(script));
    QSignalSpy done(&app.Mail(), &SendMail::Finished);
    app.OnFileSendMail();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    EXPECT_EQ(ReadFile(Path("mail-copy")), "LOG\r\nEND-OF-LOG:\r\n");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(messages.empty());
}
