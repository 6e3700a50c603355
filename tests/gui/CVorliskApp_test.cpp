// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as a whole: the command line, the recent-file list and the
// settings file, mailing a log, and entering contacts from the keyboard.
#include "AppFixture.h"

#include "MemoryTextHolder.h"
#include "frame/CMainFrame.h"
#include "framework/CommandIds.h"
#include "framework/SendMail.h"
#include "qso/CQsoDlg.h"
#include "view/CPrintPreviewDlg.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
class AppTest : public AppFixture {
protected:
    std::vector<std::string> MenuTexts() const
    {
        std::vector<std::string> texts;
        for (int id = ID_FILE_MRU_FILE1; id < ID_FILE_MRU_FILE1 + static_cast<int>(RecentFileList::kCapacity); ++id) {
            const QAction* action = app.MainFrame()->Action(id);
            if (action && action->isEnabled())
                texts.push_back(action->text().toStdString());
        }
        return texts;
    }
};
} // namespace

TEST_F(AppTest, AFileNamedOnTheCommandLineOpensUnchanged)
{
    WriteFile(Path("day1.log"), "LOG\nas it is\r");
    ASSERT_TRUE(Start({Path("day1.log")}));
    EXPECT_EQ(Text(), "LOG\nas it is\r");
    EXPECT_EQ(app.MainFrame()->windowTitle(), "day1.log - Vorlisk");
    EXPECT_TRUE(app.MainFrame()->isVisible());
}

TEST_F(AppTest, AFileThatCannotBeOpenedAtStartEndsTheProgramAfterItsMessage)
{
    WriteFile(Path("huge.log"), std::string(1048576, 'x'));
    const struct {
        std::string argument;
        std::string message;
    } cases[] = {
        {"missing.log", "missing.log was not found."},
        {Path("huge.log"), "The file is too large to open."},
    };
    for (const auto& c : cases) {
        CVorliskApp program;
        messages.clear();
        program.SetFileDialogs(&dialogs);
        EXPECT_FALSE(program.InitInstance({c.argument}));
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
}

TEST_F(AppTest, SwitchesFollowTheirCaseRules)
{
    WriteFile(Path("a.log"), "A\r\n");
    // "P" is not the print switch, and "/P" no file name: the file simply opens.
    for (const char* capitalP : {"-P", "/P"}) {
        SCOPED_TRACE(capitalP);
        CVorliskApp program;
        messages.clear();
        program.SetFileDialogs(&dialogs);
        ASSERT_TRUE(program.InitInstance({capitalP, Path("a.log")}));
        EXPECT_EQ(std::string(program.View()->Text()), "A\r\n");
        EXPECT_EQ(program.Document()->GetTitle(), "a.log");
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(AppTest, UnregisterRemovesTheSettingsAndWritesNothingBack)
{
    ProfileSettings::Save({"/some/log"}, 2);
    ASSERT_TRUE(QFile::exists(ProfileSettings::FilePath()));
    EXPECT_FALSE(Start({"/UNREGISTER"}));
    EXPECT_EQ(messages, std::vector<std::string>{
                            "System registry entries have been removed and the INI file (if any) was deleted."});
    app.ExitInstance();
    EXPECT_FALSE(QFile::exists(ProfileSettings::FilePath()));
    EXPECT_EQ(app.MainFrame(), nullptr) << "no window";

    ProfileSettings::Save({"/some/log"}, 2);
    CVorliskApp quiet;
    messages.clear();
    EXPECT_FALSE(quiet.InitInstance({"-Unregserver", "-Embedding"}));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(QFile::exists(ProfileSettings::FilePath()));
}

TEST_F(AppTest, DdeEndsWithoutAWindow)
{
    EXPECT_FALSE(Start({"/dde"}));
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppTest, RecentFilesShowOnTheMenuAndLiveInTheSettingsFile)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(MenuTexts().empty()) << "only the grayed placeholder";
    QDir().mkpath(QString::fromStdString(Path("sub")));
    for (const char* name : {"one.log", "sub/two&three.log"}) {
        WriteFile(Path(name), "LOG\r\n");
        dialogs.openAnswers.push_back(QString::fromStdString(Path(name)));
        app.OnFileOpen();
    }
    // The working folder is now "sub": its file shows by name alone. The
    // other shows as its path, shortened past 30 characters to the first
    // folder, "/..." and the name (the test folder's own name is long, so
    // no folder after the first one fits beside the name).
    const std::string one = Path("one.log");
    const std::string shownOne = one.size() <= 30 ? one : one.substr(0, one.find('/', 1)) + "/.../one.log";
    EXPECT_EQ(MenuTexts(), (std::vector<std::string>{"&1 two&&three.log", "&2 " + shownOne}));

    app.ExitInstance();
    const ProfileValues saved = ProfileSettings::Load();
    EXPECT_EQ(saved.recentFiles, (std::vector<std::string>{Path("sub/two&three.log"), one}));

    // A recent file that no longer opens leaves the list.
    std::remove(one.c_str());
    app.OnFileRecent(1);
    EXPECT_EQ(messages.back(), one + " was not found.");
    EXPECT_EQ(app.RecentFiles().Entries(), std::vector<std::string>{Path("sub/two&three.log")});
    EXPECT_EQ(MenuTexts().size(), 1u);
}

// Save As puts the new name first on the list and the old one second, on
// the menu and in the settings file; a cancelled Save As changes nothing.
TEST_F(AppTest, SaveAsPutsTheNewNameFirstInTheRecentFiles)
{
    const std::string day1 = Path("day1.log");
    const std::string renamed = Path("copies/day1-final.log");
    WriteFile(day1, "LOG\r\n");
    QDir().mkpath(QString::fromStdString(Path("copies")));
    ASSERT_TRUE(Start({day1}));
    ASSERT_EQ(app.RecentFiles().Entries(), std::vector<std::string>{day1});

    dialogs.saveAnswers = {std::nullopt};
    app.OnFileSaveAs();
    EXPECT_EQ(app.RecentFiles().Entries(), std::vector<std::string>{day1});

    dialogs.saveAnswers = {QString::fromStdString(renamed)};
    app.OnFileSaveAs();
    EXPECT_EQ(ReadFile(renamed), "LOG\r\nEND-OF-LOG:\r\n");
    EXPECT_EQ(app.RecentFiles().Entries(), (std::vector<std::string>{renamed, day1}));
    // The working folder followed the new name, so it shows by name alone.
    const std::vector<std::string> texts = MenuTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "&1 day1-final.log");
    app.ExitInstance();
    EXPECT_EQ(ProfileSettings::Load().recentFiles, (std::vector<std::string>{renamed, day1}));
    EXPECT_TRUE(messages.empty());
}

// The print preview opens with as many pages side by side as when the
// program last ended; the one/two-page toggle's choice is kept for the next
// start.
TEST_F(AppTest, ThePreviewPageCountComesBackAtTheNextStart)
{
    WriteFile(Path("cabrhdr.txt"), "HEADER\n");
    // Opens the preview, notes how many pages it shows, presses the toggle
    // when asked, and closes it.
    const auto preview = [](CVorliskApp& program, bool toggle) {
        int shown = 0;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CPrintPreviewDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->PagesShown();
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (toggle && (button->text() == "&One Page" || button->text() == "&Two Page")) {
                    button->click();
                    break;
                }
            }
            dialog->reject();
        });
        program.OnFilePrintPreview();
        return shown;
    };

    ProfileSettings::Save({}, 2);
    ASSERT_TRUE(Start());
    EXPECT_EQ(preview(app, false), 2) << "as the settings file says";
    EXPECT_EQ(preview(app, true), 2);
    EXPECT_EQ(preview(app, false), 1) << "the toggle's choice";
    app.ExitInstance();
    EXPECT_EQ(ProfileSettings::Load().previewPages, 1);

    CVorliskApp next;
    next.SetFileDialogs(&dialogs);
    ASSERT_TRUE(next.InitInstance({}));
    EXPECT_EQ(preview(next, true), 1);
    next.ExitInstance();

    CVorliskApp third;
    third.SetFileDialogs(&dialogs);
    ASSERT_TRUE(third.InitInstance({}));
    EXPECT_EQ(preview(third, false), 2);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppTest, PrintingFromTheCommandLineKeepsTheWindowHidden)
{
    WriteFile(Path("print.log"), "LOG\r\n");
    EXPECT_FALSE(Start({"-p", Path("print.log")}));
    EXPECT_FALSE(app.MainFrame()->isVisible());
    ASSERT_FALSE(app.RecentFiles().Entries().empty());
    EXPECT_EQ(app.RecentFiles().Entries()[0], Path("print.log")) << "the printed log joins the recent files";
}

TEST_F(AppTest, SendingAnUnsavedLogAttachesACopyAndKeepsTheLogAsItWas)
{
    // A stand-in mail client that records what it was given.
    const std::string script = Path("mailer.sh");
    WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Path("mail-args") + "\"\ncp \"$2\" \"" +
                          Path("mail-copy") + "\"\n");
    QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(Start());
    app.Mail().SetMailProgram(QString::fromStdString(script));
    app.View()->AppendAtEnd("QSO: one\r\n");

    QSignalSpy done(&app.Mail(), &SendMail::Finished);
    app.OnFileSendMail();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    const std::string args = ReadFile(Path("mail-args"));
    EXPECT_EQ(args.substr(0, 9), "--attach\n");
    EXPECT_NE(args.find("/Untitled\n"), std::string::npos);
    EXPECT_EQ(ReadFile(Path("mail-copy")), "QSO: one\r\nEND-OF-LOG:\r\n");
    // The copy lives in a private folder of the program's own under the
    // runtime folder: nobody else may read it.
    const std::string mailFolder = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/vorlisk/mail/";
    const std::string copy = args.substr(9, args.size() - 10);
    EXPECT_EQ(copy.rfind(mailFolder, 0), 0u) << copy;
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(copy.substr(0, copy.rfind('/')).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(mailFolder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(Text(), "QSO: one\r\nEND-OF-LOG:\r\n") << "the view shows the end-of-log line";
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetPathName().empty());
    EXPECT_TRUE(messages.empty());

    // A client that fails, and one that is not there.
    WriteFile(script, "#!/bin/sh\nexit 4\n");
    app.OnFileSendMail();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_EQ(messages, std::vector<std::string>{"Send Mail failed to send message."});
    messages.clear();
    app.Mail().SetMailProgram(QString::fromStdString(Path("no-such-mailer")));
    app.OnFileSendMail();
    ASSERT_TRUE(done.count() == 3 || done.wait(5000));
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to load mail system support."});
}

// A saved log goes as its own file only while it has no newer edits; with
// them it goes as a fresh copy that holds them, and the file on disk stays
// as it was saved.
TEST_F(AppTest, SendingASavedLogAttachesWhatTheWindowShows)
{
    const std::string script = Path("mailer.sh");
    WriteFile(script, "#!/bin/sh\nprintf '%s' \"$2\" > \"" + Path("mail-path") + "\"\ncp \"$2\" \"" +
                          Path("mail-copy") + "\"\n");
    QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const std::string log = Path("contest.log");
    const std::string onDisk = "HEADER\r\nQSO: first\r\n";
    WriteFile(log, onDisk);
    ASSERT_TRUE(Start({log}));
    app.Mail().SetMailProgram(QString::fromStdString(script));
    QSignalSpy done(&app.Mail(), &SendMail::Finished);
    const auto send = [&] {
        std::remove(Path("mail-copy").c_str());
        app.OnFileSendMail();
        EXPECT_TRUE(done.wait(5000));
        return std::pair{ReadFile(Path("mail-path")), ReadFile(Path("mail-copy"))};
    };

    // Unchanged since it was opened: the log's own file, as it is.
    const auto [unchangedPath, unchangedBytes] = send();
    EXPECT_EQ(unchangedPath, log);
    EXPECT_EQ(unchangedBytes, onDisk);

    // A contact added since: the copy holds it, with the end-of-log line.
    app.View()->AppendAtEnd("QSO: newest\r\n");
    ASSERT_TRUE(Doc().IsModified());
    const auto [editedPath, editedBytes] = send();
    EXPECT_NE(editedPath, log);
    EXPECT_EQ(editedPath.substr(editedPath.rfind('/')), "/contest.log") << "the copy keeps the log's name";
    EXPECT_EQ(editedBytes, "HEADER\r\nQSO: first\r\nQSO: newest\r\nEND-OF-LOG:\r\n");
    EXPECT_EQ(ReadFile(log), onDisk) << "sending saves nothing";
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().GetPathName(), log);
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppTest, AMailCopyOutlivesTheProgramAndGoesAfterADay)
{
    // The mail client may read the attachment only when the message is sent,
    // long after the program has ended.
    const std::string script = Path("mailer.sh");
    WriteFile(script, "#!/bin/sh\nprintf '%s' \"$2\" > \"" + Path("mail-path") + "\"\n");
    QFile::setPermissions(QString::fromStdString(script), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MemoryTextHolder text("QSO: kept\r\n");
    CVorliskDoc doc;
    doc.SetView(&text);
    doc.SetModifiedFlag(true);
    const auto send = [&] {
        SendMail mail;
        mail.SetMailProgram(QString::fromStdString(script));
        QSignalSpy done(&mail, &SendMail::Finished);
        mail.Send(doc);
        EXPECT_TRUE(done.wait(5000));
        return ReadFile(Path("mail-path"));
    }; // the sender is gone here, as at the end of the program
    const std::string first = send();
    EXPECT_EQ(ReadFile(first), "QSO: kept\r\nEND-OF-LOG:\r\n");
    const std::string second = send();
    EXPECT_NE(first, second) << "each mail gets a copy of its own";

    // The first copy is two days old at the next start; the second is fresh.
    const std::string firstFolder = first.substr(0, first.rfind('/'));
    const timespec old[2] = {{std::time(nullptr) - 2 * 24 * 3600, 0}, {std::time(nullptr) - 2 * 24 * 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, firstFolder.c_str(), old, 0), 0);
    SendMail::RemoveOldCopies();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(firstFolder)));
    EXPECT_EQ(ReadFile(second), "QSO: kept\r\nEND-OF-LOG:\r\n");

    // Without a runtime folder, the copy goes to the cache folder.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string cache = std::getenv("XDG_CACHE_HOME");
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
    const std::string cached = send();
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    EXPECT_EQ(cached.rfind(Path("cache") + "/vorlisk/mail/", 0), 0u) << cached;
    EXPECT_TRUE(messages.empty());
}

TEST_F(AppTest, F9EntersContactsAtTheEndOfTheLog)
{
    WriteFile(Path("cabrhdr.txt"), "HEADER\nEND-OF-LOG:\n");
    ASSERT_TRUE(Start());
    app.MainFrame()->show();
    app.MainFrame()->activateWindow();
    app.View()->setFocus();
    QApplication::processEvents();

    int passes = 0;
    std::function<void()> operate = [&] {
        // Keys go to the focus widget once the dialog's window is active;
        // until then the focus is still in the main window.
        auto* dialog = qobject_cast<CQsoDlg*>(QApplication::activeModalWidget());
        if (!dialog || QApplication::activeWindow() != dialog || !dialog->isAncestorOf(QApplication::focusWidget())) {
            QTimer::singleShot(10, operate);
            return;
        }
        if (passes++ < 2) {
            QTest::keyClicks(QApplication::focusWidget(), passes == 1 ? "dl1xyz" : "ok2aaa");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), "599");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return;
        }
        QTimer::singleShot(10, operate);
    };
    QTimer::singleShot(10, operate);
    QTest::keyClick(app.View(), Qt::Key_F9);
    // The command goes on in the dialog's events until Esc closes it.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));

    EXPECT_EQ(Text(), "HEADER\r\n"
                      "QSO:  ????  ?? 2004-04-10 2200                   001    DL1XYZ        599        0\r\n"
                      "QSO:  ????  ?? 2004-04-10 2200                   002    OK2AAA        599        0\r\n");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(AppTest, EditCommandsAreEnabledOnlyWhenTheyCanAct)
{
    ASSERT_TRUE(Start());
    CMainFrame& frame = *app.MainFrame();
    const auto enabled = [&](int id) { return frame.Action(id)->isEnabled(); };
    app.View()->SetText("abc");
    QApplication::processEvents();
    EXPECT_FALSE(enabled(ID_EDIT_CUT));
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_FALSE(enabled(ID_EDIT_UNDO));

    QTest::keyClick(app.View(), Qt::Key_Right, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(enabled(ID_EDIT_CUT));
    EXPECT_TRUE(enabled(ID_EDIT_COPY));

    frame.Action(ID_EDIT_CUT)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Text(), "bc");
    EXPECT_TRUE(enabled(ID_EDIT_PASTE));
    EXPECT_TRUE(enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(ID_EDIT_COPY));
    EXPECT_TRUE(Doc().IsModified());

    frame.Action(ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(Text(), "abc");
}

// The end of the desktop session asks about a modified log as Exit does:
// Cancel (or a save that does not happen) cancels the end; No lets it go on,
// and the window then closes without asking a second time.
TEST_F(AppTest, TheSessionsEndAsksAsExitDoesAndCancelKeepsItGoing)
{
    ASSERT_TRUE(Start());
    app.MainFrame()->show();
    const auto allowed = [] { return true; };

    // Nothing changed: nothing to ask.
    EXPECT_TRUE(app.CommitData(allowed));
    EXPECT_TRUE(messages.empty());

    Doc().SetModifiedFlag(true);
    // Without leave to ask, nothing is decided.
    EXPECT_TRUE(app.CommitData([] { return false; }));
    EXPECT_TRUE(messages.empty());

    answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(app.CommitData(allowed));
    EXPECT_EQ(messages, std::vector<std::string>{"Save changes to Untitled?"});
    EXPECT_TRUE(Doc().IsModified());

    // Yes, then Cancel in the Save As dialog: the log is not saved, the
    // session's end is cancelled.
    messages.clear();
    answers = {MessageAnswer::Yes};
    EXPECT_FALSE(app.CommitData(allowed));
    EXPECT_EQ(dialogs.saveProposals.size(), 1u);

    // Yes and a name: saved, and the session may end.
    dialogs.saveAnswers = {QString::fromStdString(Path("session.log"))};
    answers = {MessageAnswer::Yes};
    EXPECT_TRUE(app.CommitData(allowed));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(ReadFile(Path("session.log")), Text());
    EXPECT_EQ(app.RestartCommand(),
              QStringList({QCoreApplication::applicationFilePath(), "--", QString::fromStdString(Path("session.log"))}));

    // No: the session may end, and the quit it sends closes the window
    // without a second question. The application's own handling of the quit
    // (close every window, leave the event loop) is played by a filter, so
    // that the tests after this one keep a working application.
    class QuitAsTheApplicationDoes : public QObject {
    public:
        explicit QuitAsTheApplicationDoes(QWidget& window) : m_window(window) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched != qApp || event->type() != QEvent::Quit)
                return false;
            m_window.close();
            return true;
        }

    private:
        QWidget& m_window;
    } quitHandler(*app.MainFrame());
    qApp->installEventFilter(&quitHandler); // runs after the program's own filter

    Doc().SetModifiedFlag(true);
    messages.clear();
    answers = {MessageAnswer::No};
    EXPECT_TRUE(app.CommitData(allowed));
    EXPECT_EQ(messages.size(), 1u);
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    qApp->removeEventFilter(&quitHandler);
    EXPECT_FALSE(app.MainFrame()->isVisible());
    EXPECT_EQ(messages.size(), 1u);
}

// Closing the window at any other time still asks, also after a session's
// end that was answered but did not come.
TEST_F(AppTest, AfterASessionsEndThatDidNotComeClosingStillAsks)
{
    ASSERT_TRUE(Start());
    app.MainFrame()->show();
    EXPECT_EQ(app.RestartCommand(), QStringList({QCoreApplication::applicationFilePath()}));
    Doc().SetModifiedFlag(true);
    answers = {MessageAnswer::No};
    EXPECT_TRUE(app.CommitData([] { return true; }));
    answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(app.MainFrame()->close());
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_EQ(messages.size(), 2u);
}
