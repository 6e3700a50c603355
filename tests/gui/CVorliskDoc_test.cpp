// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The log document in the running program: new logs from the template,
// byte-exact open and save, the end-of-log line, the save prompts, and what
// every failure shows.
#include "AppFixture.h"

#include "frame/CMainFrame.h"
#include "log/LogLimits.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <sys/stat.h>

using namespace std::string_literals;

namespace {
const std::string kLine = "QSO:  7000 CW 2004-04-10 2200 OK1ABC        599 001    DL1XYZ        599 001    0\r\n";

class DocTest : public AppFixture {};
} // namespace

TEST_F(DocTest, ANewLogIsTheHeaderTemplateOfTheWorkingFolder)
{
    // The template is written with bare LF and no final line end, yet the new log reads
    // "START-OF-LOG: 3.0\r\nCONTEST: TEST\r\n": every line gets CR LF, the last one included.
    WriteFile(Path("cabrhdr.txt"), "START-OF-LOG: 3.0\nCONTEST: TEST");
    // Start comes after the template is in place, as in every test here that expects template text
    // in the first new log.
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(), "START-OF-LOG: 3.0\r\nCONTEST: TEST\r\n");
    EXPECT_EQ(Doc().GetTitle(), "Untitled");
    EXPECT_EQ(app.MainFrame()->windowTitle(), "Untitled - Vorlisk");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetPathName().empty());
}

TEST_F(DocTest, SavingANewLogAsksForANameAndAddsTheEndOfLogLineOnce)
{
    WriteFile(Path("cabrhdr.txt"), "HEADER\n");
    ASSERT_TRUE(Start());
    // Appending a line counts as a user edit, so the untitled log is modified and saving it must
    // go through the name dialog.
    app.View()->AppendAtEnd(kLine);
    EXPECT_TRUE(Doc().IsModified());

    const std::string target = Path("logs/contest.log");
    QDir().mkpath(QString::fromStdString(Path("logs")));
    // The save dialog takes its answer from this queue and records what it proposed in
    // saveProposals, so the answer is queued before OnFileSave.
    dialogs.saveAnswers.push_back(QString::fromStdString(target));
    app.OnFileSave();

    ASSERT_EQ(dialogs.saveProposals.size(), 1u);
    EXPECT_EQ(dialogs.saveProposals[0], "Untitled");
    // Neither the header nor kLine holds the marker, so the save adds "END-OF-LOG:\r\n" right
    // after the last line.
    EXPECT_EQ(ReadFile(target), "HEADER\r\n" + kLine + "END-OF-LOG:\r\n");
    EXPECT_EQ(Text(), ReadFile(target)) << "the view shows the added line";
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetTitle(), "contest.log");
    EXPECT_EQ(app.MainFrame()->windowTitle(), "contest.log - Vorlisk");
    EXPECT_EQ(QDir::currentPath().toStdString(), Path("logs")) << "the working folder follows the chosen file";
    ASSERT_FALSE(app.RecentFiles().Entries().empty());
    // The saved file goes to the front of the recent-file list.
    EXPECT_EQ(app.RecentFiles().Entries()[0], target);

    // Saving again rewrites the file unchanged, without asking.
    app.OnFileSave();
    // Still one proposal: a log with a path is saved without the dialog, and since the marker now
    // sits in the text it is not added a second time.
    EXPECT_EQ(dialogs.saveProposals.size(), 1u);
    EXPECT_EQ(ReadFile(target), "HEADER\r\n" + kLine + "END-OF-LOG:\r\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocTest, OpenAndSaveKeepEveryByte)
{
    // The s suffix keeps the samples with embedded NUL bytes whole; a plain literal would end at
    // the first NUL. Each sample holds the marker somewhere, even mid-line, behind a lone CR or
    // after a NUL, so saving must add nothing and the file must come back byte for byte.
    const std::string samples[] = {
        "CR LF\r\nEND-OF-LOG:\r\n"s,
        "LF only\nEND-OF-LOG:\n"s,
        "lone CR\rEND-OF-LOG:\rmixed\r\n\n"s,
        "NUL\0 inside END-OF-LOG:\0"s,
        "invalid \xff\xfe\xc3 UTF-8 END-OF-LOG:"s,
        "Ctrl-Z \x1a then END-OF-LOG: no final newline"s,
        "marker then lines\r\nEND-OF-LOG:\r\nQSO: after\r\n"s,
    };
    ASSERT_TRUE(Start());
    int n = 0;
    for (const std::string& bytes : samples) {
        // Each sample gets its own name: choosing the path already open leaves the view as it is,
        // so one shared name would keep showing the first sample.
        const std::string path = Path("log" + std::to_string(n++));
        WriteFile(path, bytes);
        dialogs.openAnswers.push_back(QString::fromStdString(path));
        app.OnFileOpen();
        EXPECT_EQ(Text(), bytes);
        EXPECT_FALSE(Doc().IsModified());
        app.OnFileSave();
        // Saving writes back exactly the bytes opened, line ends, NUL and invalid UTF-8 included,
        // with no conversion on either side.
        EXPECT_EQ(ReadFile(path), bytes);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocTest, AFileWithoutTheMarkerGetsItAppendedOnSave)
{
    ASSERT_TRUE(Start());
    const std::string path = Path("nomarker.log");
    // The last line lacks a line end and the file holds no marker.
    WriteFile(path, "HEADER\nlast line without end");
    dialogs.openAnswers.push_back(QString::fromStdString(path));
    app.OnFileOpen();
    EXPECT_EQ(Text(), "HEADER\nlast line without end") << "opening adds nothing";
    app.OnFileSave();
    // The marker goes straight after the last byte, with no line end put in first, so it runs on
    // from "without end".
    EXPECT_EQ(ReadFile(path), "HEADER\nlast line without endEND-OF-LOG:\r\n");
}

TEST_F(DocTest, TheSizeLimitHoldsWhenOpening)
{
    WriteFile(Path("cabrhdr.txt"), "TEMPLATE\n");
    ASSERT_TRUE(Start());
    const std::string fits = Path("fits.log");
    const std::string tooLarge = Path("toolarge.log");
    // Exactly kMaxLogBytes bytes still opens and one byte more is refused, so a log of the limit
    // itself fits.
    WriteFile(fits, std::string(kMaxLogBytes, 'x'));
    WriteFile(tooLarge, std::string(kMaxLogBytes + 1, 'x'));

    dialogs.openAnswers.push_back(QString::fromStdString(fits));
    app.OnFileOpen();
    EXPECT_EQ(app.View()->Text().size(), kMaxLogBytes);
    EXPECT_TRUE(messages.empty());

    dialogs.openAnswers.push_back(QString::fromStdString(tooLarge));
    // The log shown before is still given up: the refusal brings one message and leaves a fresh
    // untitled log made from the template.
    app.OnFileOpen();
    EXPECT_EQ(messages, std::vector<std::string>{"The file is too large to open."});
    EXPECT_EQ(Text(), "TEMPLATE\r\n") << "a new log replaces the old one";
    EXPECT_EQ(Doc().GetTitle(), "Untitled");
    EXPECT_TRUE(Doc().GetPathName().empty());
}

TEST_F(DocTest, AFileThatCannotBeOpenedLeavesTheLogAsItWas)
{
    ASSERT_TRUE(Start());
    app.View()->AppendAtEnd(kLine);
    const std::string missing = "no/such/file.log";
    dialogs.openAnswers.push_back(QString::fromStdString(missing));
    // The append made the log modified, so the save prompt comes before the file is tried;
    // messages[0] is that prompt and messages[1] the not-found message.
    answers.push_back(MessageAnswer::No); // the save prompt
    app.OnFileOpen();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "no/such/file.log was not found.");
    // Although the prompt was answered No, the edits stay and the log stays modified, because a
    // file that cannot be found keeps the old log instead of starting a new one.
    EXPECT_EQ(Text(), kLine);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(DocTest, AnEmptyFileOpensAsAnEmptyLogWithItsName)
{
    WriteFile(Path("cabrhdr.txt"), "TEMPLATE\n");
    ASSERT_TRUE(Start());
    WriteFile(Path("empty.log"), "");
    dialogs.openAnswers.push_back(QString::fromStdString(Path("empty.log")));
    // An empty file opens as it is, not replaced by the template, and the log takes the file's
    // name as its title.
    app.OnFileOpen();
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Doc().GetTitle(), "empty.log");
}

TEST_F(DocTest, OpeningTheOpenLogAgainChangesNothing)
{
    ASSERT_TRUE(Start());
    const std::string path = Path("open.log");
    WriteFile(path, "ON DISK\r\n");
    dialogs.openAnswers.push_back(QString::fromStdString(path));
    app.OnFileOpen();
    // The open log is now modified, and the same path is chosen again.
    app.View()->AppendAtEnd(kLine);
    dialogs.openAnswers.push_back(QString::fromStdString(path));
    app.OnFileOpen();
    EXPECT_TRUE(messages.empty()) << "no save prompt";
    // The edits stay on screen: choosing the path already open neither reloads the file nor asks
    // to save.
    EXPECT_EQ(Text(), "ON DISK\r\n" + kLine);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(DocTest, TheSavePromptGuardsNewOpenAndExit)
{
    // Each action is tried with No, which lets it go on, and with Cancel, which must stop it;
    // Close goes through the main frame's close so the prompt also guards leaving the program.
    enum class Action { New, Open, Close };
    struct Case {
        Action action;
        MessageAnswer answer;
        bool proceeds;
    };
    const Case cases[] = {
        {Action::New, MessageAnswer::No, true},    {Action::New, MessageAnswer::Cancel, false},
        {Action::Open, MessageAnswer::No, true},   {Action::Open, MessageAnswer::Cancel, false},
        {Action::Close, MessageAnswer::No, true},  {Action::Close, MessageAnswer::Cancel, false},
    };
    WriteFile(Path("cabrhdr.txt"), "TEMPLATE\n");
    WriteFile(Path("other.log"), "OTHER\r\n");
    ASSERT_TRUE(Start());
    app.MainFrame()->show();
    for (const Case& c : cases) {
        // The case number is the element's index in the array, worked out from its address.
        const std::string label = "case " + std::to_string(&c - cases);
        app.OnFileNew(); // an unmodified untitled log to start from
        app.View()->AppendAtEnd("EDITED\r\n");
        // Messages from earlier steps are dropped so only the prompt raised by the action under
        // test is compared.
        messages.clear();
        // The queue is replaced, not added to, so exactly this answer meets the one prompt.
        answers = {c.answer};
        bool closed = false;
        switch (c.action) {
        case Action::New: app.OnFileNew(); break;
        case Action::Open:
            dialogs.openAnswers.push_back(QString::fromStdString(Path("other.log")));
            app.OnFileOpen();
            break;
        // close returns false when the close was refused, here by Cancel at the prompt.
        case Action::Close: closed = app.MainFrame()->close(); break;
        }
        EXPECT_EQ(messages, std::vector<std::string>{"Save changes to Untitled?"}) << label;
        if (c.action == Action::Close) {
            EXPECT_EQ(closed, c.proceeds) << label;
            // A closed frame is hidden, so it is shown again for the rounds after; after Cancel it
            // is still up and showing it changes nothing.
            app.MainFrame()->show();
        } else if (c.proceeds) {
            // The edits are gone and the new log or the opened file shows.
            EXPECT_EQ(Text(), c.action == Action::New ? "TEMPLATE\r\n" : "OTHER\r\n") << label;
            EXPECT_EQ(Doc().GetTitle(), c.action == Action::New ? "Untitled" : "other.log") << label;
            EXPECT_FALSE(Doc().IsModified()) << label;
        } else {
            // Cancel leaves the template with the edit after it, untouched.
            EXPECT_EQ(Text(), "TEMPLATE\r\nEDITED\r\n") << label;
            EXPECT_TRUE(Doc().IsModified()) << label;
        }
        // Clearing the flag lets the next round's first OnFileNew replace this log without a
        // prompt.
        Doc().SetModifiedFlag(false);
    }
}

namespace {
// Answers the program's next real message box once it is up and has the
// keyboard, and notes what the box showed.
class RealMessageBox {
public:
    // The box is modal, so the code that opened it waits in its own event loop; the timer still
    // fires there every 10 ms, which is how an answer comes while OnFileNew has not yet returned.
    explicit RealMessageBox(std::function<void(QMessageBox&)> answer) : m_answer(std::move(answer))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { TryAnswer(); });
        m_poll.start();
    }

    // Filled in once, when the box is answered; shown stays false if no box ever became the active
    // window.
    bool shown = false;
    std::string caption;
    std::string text;
    QMessageBox::StandardButtons buttons;

private:
    void TryAnswer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Waiting until the box is the active window as well as visible makes sure key presses and
        // clicks reach it; the shown check keeps a later tick from answering twice.
        if (shown || !box || !box->isVisible() || QApplication::activeWindow() != box)
            return;
        shown = true;
        // Stopped and the fields read before answering, since the answer closes the box.
        m_poll.stop();
        caption = box->windowTitle().toStdString();
        text = box->text().toStdString();
        buttons = box->standardButtons();
        m_answer(*box);
    }

    std::function<void(QMessageBox&)> m_answer;
    QTimer m_poll;
};

// Keys go where a keyboard sends them: to the widget that has the focus.
void PressKey(QMessageBox& box, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    // Falls back to the box itself when the focus lies outside it.
    QTest::keyClick(focus && box.isAncestorOf(focus) ? focus : &box, key);
}

void ClickButton(QMessageBox& box, QMessageBox::StandardButton which)
{
    QAbstractButton* button = box.button(which);
    // An ASSERT in a helper returns only from the helper, so the test goes on and its own checks
    // on the box report the outcome.
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}
} // namespace

// The save prompt as the operator meets it, with the message box itself
// rather than a stand-in: Yes saves first, No drops the edits, and Cancel or
// Esc keeps the log as it was. Enter takes the default answer, Yes.
TEST_F(DocTest, TheRealSavePromptActsOnEachAnswer)
{
    enum class Outcome { Saved, Dropped, Kept };
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> answer;
        Outcome outcome;
    } cases[] = {
        {"Yes", [](QMessageBox& box) { ClickButton(box, QMessageBox::Yes); }, Outcome::Saved},
        {"No", [](QMessageBox& box) { ClickButton(box, QMessageBox::No); }, Outcome::Dropped},
        {"Cancel", [](QMessageBox& box) { ClickButton(box, QMessageBox::Cancel); }, Outcome::Kept},
        {"Esc", [](QMessageBox& box) { PressKey(box, Qt::Key_Escape); }, Outcome::Kept},
        {"Enter", [](QMessageBox& box) { PressKey(box, Qt::Key_Return); }, Outcome::Saved},
    };
    SetMessageHandler(nullptr); // the real boxes; the fixture puts its own back
    WriteFile(Path("cabrhdr.txt"), "TEMPLATE\n");
    ASSERT_TRUE(Start());
    app.MainFrame()->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.OnFileNew(); // an unmodified untitled log to start from
        app.View()->AppendAtEnd("EDITED\r\n");
        const std::string saved = Path(std::string("saved-") + c.name + ".log");
        // One name per case, replacing whatever an earlier case left unused, so each saving answer
        // writes its own file and the other cases can check that theirs never appeared.
        dialogs.saveAnswers = {QString::fromStdString(saved)};

        // Made before OnFileNew so its timer already runs when the prompt opens.
        RealMessageBox box(c.answer);
        app.OnFileNew();

        ASSERT_TRUE(box.shown) << "no message box came up";
        EXPECT_EQ(box.caption, "Vorlisk");
        EXPECT_EQ(box.text, "Save changes to Untitled?");
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Checked after OnFileNew returns: the answer must have closed the box.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box stayed up";
        switch (c.outcome) {
        case Outcome::Saved:
            // Yes and Enter save the edited log under the queued name, marker added, and only then
            // is the new log made from the template.
            EXPECT_EQ(ReadFile(saved), "TEMPLATE\r\nEDITED\r\nEND-OF-LOG:\r\n");
            EXPECT_EQ(Text(), "TEMPLATE\r\n") << "then the new log";
            EXPECT_FALSE(Doc().IsModified());
            break;
        case Outcome::Dropped:
            // No writes nothing and makes the new log at once.
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(saved)));
            EXPECT_EQ(Text(), "TEMPLATE\r\n");
            EXPECT_FALSE(Doc().IsModified());
            break;
        case Outcome::Kept:
            // Cancel and Esc leave the log, its title and its modified state as they were before
            // the prompt.
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(saved)));
            EXPECT_EQ(Text(), "TEMPLATE\r\nEDITED\r\n");
            EXPECT_TRUE(Doc().IsModified());
            EXPECT_EQ(Doc().GetTitle(), "Untitled");
            break;
        }
        // Clearing the flag means the next round's first OnFileNew raises no prompt, so the box
        // made in that round sees only the prompt meant for it.
        Doc().SetModifiedFlag(false);
    }
}

TEST_F(DocTest, YesSavesFirstAndCancellingTheSaveCancelsTheNewLog)
{
    ASSERT_TRUE(Start());
    app.View()->AppendAtEnd(kLine);
    // Yes answers the prompt and the Save As that follows is cancelled; that cancels the whole
    // New, leaving the edited log.
    answers = {MessageAnswer::Yes};
    dialogs.saveAnswers.push_back(std::nullopt); // Cancel in Save As
    app.OnFileNew();
    EXPECT_EQ(Text(), kLine);
    EXPECT_TRUE(Doc().IsModified());

    answers = {MessageAnswer::Yes};
    dialogs.saveAnswers.push_back(QString::fromStdString(Path("saved.log")));
    app.OnFileNew();
    EXPECT_EQ(ReadFile(Path("saved.log")), kLine + "END-OF-LOG:\r\n");
    // No template file was written in this test, so the new log starts empty.
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Doc().GetTitle(), "Untitled");
}

TEST_F(DocTest, SaveAsksForANameWhenTheFileVanishedOrIsReadOnly)
{
    ASSERT_TRUE(Start());
    const std::string path = Path("vanishing.log");
    WriteFile(path, "LOG\r\n");
    dialogs.openAnswers.push_back(QString::fromStdString(path));
    app.OnFileOpen();

    // With the file removed, Save opens the dialog instead of writing, offering the current path.
    std::remove(path.c_str());
    dialogs.saveAnswers.push_back(std::nullopt);
    app.OnFileSave();
    ASSERT_EQ(dialogs.saveProposals.size(), 1u);
    EXPECT_EQ(dialogs.saveProposals[0], path) << "the current path is proposed";

    WriteFile(path, "LOG\r\n");
    // A read-only file also sends Save to the dialog; cancelling it leaves the file's bytes
    // untouched.
    chmod(path.c_str(), 0444);
    dialogs.saveAnswers.push_back(std::nullopt);
    app.OnFileSave();
    EXPECT_EQ(dialogs.saveProposals.size(), 2u);
    EXPECT_EQ(ReadFile(path), "LOG\r\n");
}

TEST_F(DocTest, AFailedSaveTellsWhyAndKeepsTheOldFileAndTheChanges)
{
    ASSERT_TRUE(Start());
    // The chosen name is a folder: it cannot be replaced by a file.
    QDir().mkdir(QString::fromStdString(Path("folder.log")));
    app.View()->AppendAtEnd(kLine);
    dialogs.saveAnswers.push_back(QString::fromStdString(Path("folder.log")));
    app.OnFileSaveAs();
    // Writing onto a folder fails with the access message naming the chosen path, and the log
    // takes no new name.
    EXPECT_EQ(messages, std::vector<std::string>{"Access to " + Path("folder.log") + " was denied."});
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("folder.log"))).isDir());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().GetPathName().empty());

    // A folder that does not exist.
    messages.clear();
    dialogs.saveAnswers.push_back(QString::fromStdString(Path("missing/new.log")));
    app.OnFileSaveAs();
    // A missing folder gives the not-found message instead, and the log still counts as modified.
    EXPECT_EQ(messages, std::vector<std::string>{Path("missing/new.log") + " was not found."});
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(DocTest, ALogTooLargeToOpenAgainIsNotSaved)
{
    ASSERT_TRUE(Start());
    const std::string path = Path("full.log");
    const std::string bytes(kMaxLogBytes, 'x'); // no marker: saving would add 13 bytes
    WriteFile(path, bytes);
    dialogs.openAnswers.push_back(QString::fromStdString(path));
    app.OnFileOpen();
    app.OnFileSave();
    // Exactly one message: the refusal, which names the byte count allowed.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("too large to save"), std::string::npos);
    EXPECT_NE(messages[0].find("1,048,575 bytes"), std::string::npos);
    // The file on disk is not touched.
    EXPECT_EQ(ReadFile(path), bytes);
    // Refused before anything is stored: no end-of-log line is added to it.
    EXPECT_TRUE(Text() == bytes);
}
