// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Another writer changes the open log: another program appends a contact,
// or a second Vorlisk saves it. Save never overwrites that without asking,
// No cancels the save and the action that asked for it, and when the window
// becomes active again an unchanged log offers to reload.
#include "AppFixture.h"
#include "Helper.h"

#include "files/RecoveryCopy.h"

#include "frame/CMainFrame.h"

#include <QApplication>
#include <QDialog>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

using namespace fault;

namespace {

const std::string kOurs = "QSO: 14000 CW 2004-04-10 2200 DL0XX         B   042    OK1AB         C   17     0\r\n";
const std::string kTheirs = "QSO: 14000 CW 2004-04-10 2201 DL0XX         B   043    OK1XY         C   18     0\r\n";

void AppendAsAnotherProgram(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// A second Vorlisk (the save helper, a separate process) saves `bytes` to
// the log.
void SaveAsSecondInstance(const std::string& path, const std::string& bytes, const std::string& scratch)
{
    WriteBytes(scratch, bytes);
    Child second({VORLISK_SAVE_HELPER, "save", path, scratch});
    ASSERT_EQ(DescribeStatus(second.Finish()), "exit 0") << second.Output();
}

std::string ChangedText(const std::string& path)
{
    return path + " has been changed by another program since it was opened or saved. Save anyway?";
}

std::string ReloadText(const std::string& path)
{
    return path + " has been changed by another program since it was opened or saved. Reload it?";
}

class ChangedOnDisk : public AppFixture {
protected:
    // Opens `name` holding `bytes`; with `secondName` the log has a second
    // name, so that saves rewrite it in place.
    std::string OpenLog(const std::string& name, const std::string& bytes, bool secondName)
    {
        const std::string path = Path(name);
        WriteFile(path, bytes);
        if (secondName)
            ::link(path.c_str(), (path + ".other-name").c_str());
        dialogs.openAnswers.push_back(QString::fromStdString(path));
        app.OnFileOpen();
        return path;
    }
};

} // namespace

TEST_F(ChangedOnDisk, SaveAsksBeforeOverwritingAnotherWritersChange)
{
    ASSERT_TRUE(Start());
    const std::string header = "START-OF-LOG: 3.0\r\n";
    struct Writer {
        const char* name;
        std::function<void(const std::string& path, const std::string& shown)> change;
    };
    const Writer writers[] = {
        {"another program appends a contact",
         [](const std::string& path, const std::string&) { AppendAsAnotherProgram(path, kTheirs); }},
        {"a second Vorlisk saves the log",
         [this](const std::string& path, const std::string& shown) {
             SaveAsSecondInstance(path, shown + kTheirs, Path("second.src"));
         }},
    };
    int n = 0;
    for (const Writer& w : writers) {
        for (const bool secondName : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (secondName ? ", log with two names" : ""));
            const std::string path = OpenLog("log" + std::to_string(n++) + ".log", header, secondName);
            ASSERT_EQ(Doc().GetPathName(), path);
            app.View()->AppendAtEnd(kOurs);

            w.change(path, header);
            const std::string theirs = ReadFile(path);
            ASSERT_NE(theirs.find(kTheirs), std::string::npos);

            // No: nothing is written, the log stays modified.
            messages.clear();
            answers = {MessageAnswer::No};
            app.OnFileSave();
            EXPECT_EQ(messages, std::vector<std::string>{ChangedText(path)});
            EXPECT_EQ(ReadFile(path), theirs);
            EXPECT_TRUE(Doc().IsModified());

            // No also cancels the action that asked for the save.
            messages.clear();
            answers = {MessageAnswer::Yes, MessageAnswer::No};
            app.OnFileNew();
            EXPECT_EQ(messages, (std::vector<std::string>{"Save changes to " + Doc().GetTitle().toStdString() + "?",
                                                          ChangedText(path)}));
            EXPECT_EQ(Doc().GetPathName(), path) << "File New went ahead";
            EXPECT_EQ(Text(), header + kOurs);
            EXPECT_EQ(ReadFile(path), theirs);

            // Yes saves; after that our own save is no change of anyone else.
            messages.clear();
            answers = {MessageAnswer::Yes};
            app.OnFileSave();
            EXPECT_EQ(messages, std::vector<std::string>{ChangedText(path)});
            EXPECT_EQ(ReadFile(path), header + kOurs + kEnd);
            EXPECT_FALSE(Doc().IsModified());
            messages.clear();
            app.View()->AppendAtEnd(kOurs);
            app.OnFileSave();
            app.OnFileSave();
            EXPECT_EQ(messages, std::vector<std::string>{});
            EXPECT_EQ(ReadFile(path), header + kOurs + kEnd + kOurs);
            if (secondName) {
                EXPECT_EQ(ReadFile(path + ".other-name"), ReadFile(path));
            }
        }
    }
}

TEST_F(ChangedOnDisk, AnActivatedWindowOffersToReloadAnUnchangedLog)
{
    ASSERT_TRUE(Start());
    const std::string path = OpenLog("contest.log", "START-OF-LOG: 3.0\r\n", false);
    app.OnApplicationActivated();
    EXPECT_EQ(messages, std::vector<std::string>{}) << "nothing changed yet";

    // Yes reads the file again.
    AppendAsAnotherProgram(path, kTheirs);
    answers = {MessageAnswer::Yes};
    app.OnApplicationActivated();
    EXPECT_EQ(messages, std::vector<std::string>{ReloadText(path)});
    EXPECT_EQ(Text(), ReadFile(path));
    EXPECT_FALSE(Doc().IsModified());
    messages.clear();
    app.OnApplicationActivated();
    EXPECT_EQ(messages, std::vector<std::string>{});

    // No keeps the log shown and does not ask again for the same change,
    // but asks for the next one; Save then still asks before overwriting.
    const std::string shown = Text();
    AppendAsAnotherProgram(path, kTheirs);
    answers = {MessageAnswer::No};
    app.OnApplicationActivated();
    app.OnApplicationActivated();
    EXPECT_EQ(messages, std::vector<std::string>{ReloadText(path)});
    EXPECT_EQ(Text(), shown);
    AppendAsAnotherProgram(path, kTheirs);
    answers = {MessageAnswer::No, MessageAnswer::No};
    app.OnApplicationActivated();
    app.OnFileSave();
    EXPECT_EQ(messages, (std::vector<std::string>{ReloadText(path), ReloadText(path), ChangedText(path)}));

    // A log with unsaved changes is never replaced; neither while a dialog
    // is open (the Add QSO command holds the log cut at its marker).
    messages.clear();
    app.View()->AppendAtEnd(kOurs);
    app.OnApplicationActivated();
    Doc().SetModifiedFlag(false);
    QDialog dialog(app.MainFrame());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    app.OnApplicationActivated();
    dialog.hide();
    EXPECT_EQ(messages, std::vector<std::string>{});

    // A log whose file has gone has nothing to reload.
    std::remove(path.c_str());
    app.OnApplicationActivated();
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(ChangedOnDisk, AnInterruptedSaveIsReportedAtTheNextStart)
{
    // What an in-place save leaves when it is killed: a finished copy, and
    // a hidden one it was still writing (the log untouched then). A copy
    // held by a save running right now is not a leftover.
    const std::string folder = std::string(std::getenv("XDG_STATE_HOME")) + "/vorlisk";
    ASSERT_TRUE(::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST);
    ASSERT_EQ(ListFolder(folder), std::vector<std::string>{});
    const std::string left = folder + "/contest.log.20260410-220000.AbC123.before-save";
    const std::string running = folder + "/other.log.20260410-220001.XyZ789.before-save";
    const std::string unfinished = folder + "/.contest.log.20260410-220002.QwE456.before-save.unfinished";
    WriteFile(left, "OLD LOG\r\n");
    WriteFile(running, "OTHER\r\n");
    WriteFile(unfinished, "OLD");
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(Start());
    EXPECT_EQ(messages, std::vector<std::string>{
                            "A save that rewrote a log in its own file did not finish. What the log held before that "
                            "save is kept in:\n\n" + left +
                            "\n\nCompare the log with it, and delete the copy when it is no longer needed."});
    EXPECT_EQ(ListFolder(folder), (std::vector<std::string>{"contest.log.20260410-220000.AbC123.before-save",
                                                            "other.log.20260410-220001.XyZ789.before-save"}));
    ::close(held);
    std::remove(left.c_str());
    std::remove(running.c_str());
}
