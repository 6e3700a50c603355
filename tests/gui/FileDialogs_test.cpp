// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Open and Save As dialogs as the program shows them where the desktop
// offers none: titles, the one filter, the proposed name, every file listed
// under its true bytes, the rules for what may be chosen, the working folder
// as the start folder every time, and no settings file of the toolkit's.

#include "files/FileIdentity.h"
#include "files/FolderListing.h"
#include "framework/BuiltInFileDialog.h"
#include "framework/FileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Mode = BuiltInFileDialog::Mode;

// Each test gets its own temporary folder. Files are made with POSIX calls so that names that are
// not valid UTF-8 reach the file system byte for byte.
class BuiltInFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // The root is kept as raw bytes; every path in these tests is built from it.
        root = temp.path().toStdString();
    }
    // QTemporaryDir cannot remove names that are not valid UTF-8.
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string Make(const std::string& name, const std::string& bytes = "x")
    {
        const std::string path = root + "/" + name;
        // POSIX open takes the name as bytes, so "caf\xe9.log" is created with exactly those
        // bytes.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0) << name;
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
        return path;
    }
    std::string MakeFolder(const std::string& name)
    {
        const std::string path = root + "/" + name;
        // mkdir returns 0 on success; a failure is recorded without stopping the test.
        EXPECT_EQ(::mkdir(path.c_str(), 0755), 0) << name;
        return path;
    }

    // A dialog whose questions are recorded and answered by `answer`.
    std::unique_ptr<BuiltInFileDialog> Dialog(Mode mode, const std::string& proposed = {})
    {
        // The dialog starts in the test folder with an optional proposed name.
        auto dialog = std::make_unique<BuiltInFileDialog>(nullptr, mode, root, proposed);
        // Every text the dialog would show is recorded instead of opening a message box. Only a
        // question can be answered yes, and only when `answer` is set, so a plain message always
        // returns false.
        dialog->SetAsker([this](const QString& text, bool question) {
            asked.push_back(text.toStdString());
            return question && answer;
        });
        return dialog;
    }

    // The parts of the dialog are found by their object names.
    static QTreeWidget* List(BuiltInFileDialog& d) { return d.findChild<QTreeWidget*>("fileList"); }
    static QLineEdit* Name(BuiltInFileDialog& d) { return d.findChild<QLineEdit*>("fileNameEdit"); }
    static void Press(BuiltInFileDialog& d) { d.findChild<QPushButton*>("acceptButton")->click(); }

    // The listed names, as bytes, in the order shown.
    static std::vector<std::string> Listed(BuiltInFileDialog& d)
    {
        std::vector<std::string> names;
        QTreeWidget* list = List(d);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // Column 0 keeps the entry's raw name under Qt::UserRole, separate from the shown
            // text, so entries are compared by bytes.
            const QByteArray b = list->topLevelItem(i)->data(0, Qt::UserRole).toByteArray();
            names.emplace_back(b.constData(), static_cast<std::size_t>(b.size()));
        }
        return names;
    }

    static QTreeWidgetItem* Item(BuiltInFileDialog& d, const std::string& bytes)
    {
        QTreeWidget* list = List(d);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toByteArray()
                == QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())))
                return list->topLevelItem(i);
        // The result is null when no entry has exactly these bytes.
        return nullptr;
    }

    QTemporaryDir temp;
    std::string root;
    std::vector<std::string> asked;
    // By default every question is answered No.
    bool answer = false;
};

TEST_F(BuiltInFileDialogTest, LooksAsTheOpenAndSaveAsDialogs)
{
    struct Case {
        Mode mode;
        const char* title;
        const char* button;
    };
    for (const Case& c : {Case{Mode::Open, "Open", "&Open"}, Case{Mode::Save, "Save As", "&Save"}}) {
        SCOPED_TRACE(c.title);
        // Only Save As gets a proposed name; Open starts with an empty name box.
        auto d = Dialog(c.mode, c.mode == Mode::Save ? "Untitled" : "");
        EXPECT_EQ(d->windowTitle().toStdString(), c.title);
        EXPECT_EQ(d->findChild<QPushButton*>("acceptButton")->text().toStdString(), c.button);
        auto* types = d->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_EQ(types->count(), 1);
        EXPECT_EQ(types->itemText(0).toStdString(), "All Files (*.*)");
        EXPECT_EQ(Name(*d)->text().toStdString(), c.mode == Mode::Save ? "Untitled" : "");
        EXPECT_EQ(d->Folder(), root);
        EXPECT_EQ(d->findChild<QComboBox*>("lookInCombo")->currentText().toStdString(), root);
    }
}

TEST_F(BuiltInFileDialogTest, ListsEveryFileUnderItsTrueBytesFoldersFirst)
{
    Make("b.log");
    Make("A.cbr");
    Make("no-extension");
    Make("caf\xe9.log");
    Make("caf\xe8.log");  // shows the same as the one above
    Make("caf\xc3\xa9.log");  // valid UTF-8
    Make(".hidden");
    MakeFolder("zfolder");
    auto d = Dialog(Mode::Open);
    const std::vector<std::string> listed = Listed(*d);
    // The folder comes first even though "zfolder" sorts after every file name.
    EXPECT_EQ(listed.front(), "zfolder");
    for (const char* name : {"b.log", "A.cbr", "no-extension", "caf\xe9.log", "caf\xe8.log", "caf\xc3\xa9.log"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), ".hidden"), listed.end());
    // Seven entries: the six files and the folder, with the dot file left out.
    EXPECT_EQ(listed.size(), 7u);
    // The bad byte is shown as U+FFFD, while the entry still holds the name's true bytes.
    EXPECT_EQ(Item(*d, "caf\xe9.log")->text(0), QString::fromUtf8("caf\xef\xbf\xbd.log"));
}

TEST_F(BuiltInFileDialogTest, OpenReturnsTheChosenFilesTrueBytes)
{
    const std::string latin1 = Make("caf\xe9.log");
    const std::string other = Make("caf\xe8.log");
    // Both names show alike, so only selecting by bytes can tell which file is returned.
    for (const std::string& wanted : {latin1, other}) {
        auto d = Dialog(Mode::Open);
        // The entry's name is the path with the root and its slash removed.
        const std::string name = wanted.substr(root.size() + 1);
        List(*d)->setCurrentItem(Item(*d, name));
        Press(*d);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        ASSERT_TRUE(d->ChosenPath());
        EXPECT_EQ(*d->ChosenPath(), wanted);
    }
}

TEST_F(BuiltInFileDialogTest, SaveAsKeepsTheProposedPathsBytes)
{
    const std::string path = Make("caf\xe9.log");
    // The proposed file exists, so accepting asks whether to replace it; yes is the answer here.
    answer = true;
    auto d = Dialog(Mode::Save, path);
    Press(*d);
    ASSERT_TRUE(d->ChosenPath());
    EXPECT_EQ(*d->ChosenPath(), path);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("already exists.\nDo you want to replace it?"), std::string::npos);
}

TEST_F(BuiltInFileDialogTest, WhatEachDialogAccepts)
{
    Make("old.log");
    MakeFolder("logs");
    struct Case {
        const char* what;
        Mode mode;
        std::string typed;
        bool yes;  // the answer to a question
        std::string chosen;  // relative to the folder; empty: nothing chosen
        std::string message;  // part of what the user was told; empty: nothing
        std::string folderAfter;  // relative; empty: the start folder
    };
    // In each case a name is typed into an empty dialog and accept is pressed. The checks cover
    // what was chosen, what the user was told, and which folder is shown afterwards.
    const std::vector<Case> cases = {
        {"a new name gets no extension", Mode::Save, "new", false, "new", "", ""},
        {"a name with a blank and dots", Mode::Save, "a b.c.d", false, "a b.c.d", "", ""},
        {"an absolute path", Mode::Save, root + "/logs/abs.log", false, "logs/abs.log", "", ""},
        {"a name in a folder", Mode::Save, "logs/in.log", false, "logs/in.log", "", ""},
        {"a missing folder is refused", Mode::Save, "missing/new.log", true, "", "does not exist", ""},
        {"a missing absolute folder is refused", Mode::Save, root + "/no/such/x.log", true, "", "does not exist", ""},
        {"replacing asks; No keeps the dialog", Mode::Save, "old.log", false, "", "old.log already exists.", ""},
        {"replacing asks; Yes takes it", Mode::Save, "old.log", true, "old.log", "old.log already exists.", ""},
        {"a folder is entered, not chosen", Mode::Save, "logs", true, "", "", "logs"},
        {"an empty name does nothing", Mode::Save, "", true, "", "", ""},
        {"open an existing file", Mode::Open, "old.log", false, "old.log", "", ""},
        {"open a missing file is refused", Mode::Open, "none.log", true, "", "File not found.", ""},
        {"open a folder enters it", Mode::Open, "logs", true, "", "", "logs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        answer = c.yes;
        // Every case gets a new dialog, so folder changes from one case do not carry into the
        // next.
        auto d = Dialog(c.mode, "Untitled");
        Name(*d)->setText(QString::fromStdString(c.typed));
        Press(*d);
        if (c.chosen.empty()) {
            EXPECT_NE(d->result(), QDialog::Accepted);
            EXPECT_FALSE(d->ChosenPath());
        } else {
            EXPECT_EQ(d->result(), QDialog::Accepted);
            ASSERT_TRUE(d->ChosenPath());
            EXPECT_EQ(*d->ChosenPath(), root + "/" + c.chosen);
        }
        if (c.message.empty()) {
            // The streamed front() is evaluated only when the check fails, that is, when `asked`
            // is not empty.
            EXPECT_TRUE(asked.empty()) << asked.front();
        } else {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_NE(asked[0].find(c.message), std::string::npos) << asked[0];
        }
        // Only entering a folder changes it; every other case stays in the start folder.
        EXPECT_EQ(d->Folder(), c.folderAfter.empty() ? root : root + "/" + c.folderAfter);
    }
}

TEST_F(BuiltInFileDialogTest, FoldersAreEnteredByTheirBytes)
{
    // The folder's name holds a byte that is not valid UTF-8, so entering it by shown text would
    // miss it.
    const std::string folder = MakeFolder("j\xfcrgen");
    Make("j\xfcrgen/log.txt");
    auto d = Dialog(Mode::Open);
    ASSERT_NE(Item(*d, "j\xfcrgen"), nullptr);
    List(*d)->setCurrentItem(Item(*d, "j\xfcrgen"));
    Press(*d);  // the name box is empty: the chosen folder is entered
    EXPECT_EQ(d->Folder(), folder);
    EXPECT_EQ(Listed(*d), std::vector<std::string>{"log.txt"});
    // Entering a folder chooses nothing, and the dialog stays open.
    EXPECT_FALSE(d->ChosenPath());
}

// What the desktop's dialogs hand back for a name that is not valid UTF-8:
// the desktop portal a URL whose path keeps the bytes percent-encoded, Qt's
// GTK dialog a URL made from text with U+FFFD in place of the bad byte.
TEST_F(BuiltInFileDialogTest, TheDesktopsAnswerBecomesTheFilesTrueBytes)
{
    const std::string latin1 = Make("caf\xe9.log");
    const std::string utf8 = Make("caf\xc3\xa9.log");
    MakeFolder("two");
    Make("two/x\xe9.log");
    Make("two/x\xe8.log");
    // Building the URL from text turns each invalid byte into U+FFFD, as Qt's GTK dialog does.
    const auto fromText = [](const std::string& path) { return QUrl::fromLocalFile(QString::fromUtf8(path.c_str())); };
    struct Case {
        const char* what;
        QUrl url;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"percent-encoded bytes", QUrl::fromEncoded(QByteArray("file://") + QByteArray(root.c_str()).toPercentEncoding("/") + "/caf%E9.log"), latin1},
        {"text with U+FFFD, one such entry", fromText(latin1), latin1},
        {"valid UTF-8", fromText(utf8), utf8},
        {"two entries show alike: left as returned", fromText(root + "/two/x\xe9.log"), root + "/two/x\xef\xbf\xbd.log"},
        {"no such file: left as returned", fromText(root + "/gone\xe9.log"), root + "/gone\xef\xbf\xbd.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ChosenFileBytes maps the URL back to the bytes of the file it names. When no entry
        // matches, or two entries match, it keeps the path as returned.
        EXPECT_EQ(ChosenFileBytes(c.url), c.expected);
    }
}

// The real dialogs, as FileDialogs::System() shows them offscreen, where the
// platform offers no dialog of its own.
class SystemFileDialogsTest : public BuiltInFileDialogTest {
protected:
    void SetUp() override
    {
        BuiltInFileDialogTest::SetUp();
        // The working folder is saved here because these tests change it; TearDown restores it
        // before the folder is removed.
        previousFolder = QDir::currentPath();
    }
    void TearDown() override
    {
        QDir::setCurrent(previousFolder);
        BuiltInFileDialogTest::TearDown();
    }

    // Runs `ask` while `act` handles the dialog it shows.
    template <typename Ask>
    std::optional<std::string> WithDialog(Ask ask, std::function<void(BuiltInFileDialog&)> act)
    {
        bool seen = false;
        // A zero-delay timer fires only once the modal dialog's event loop is running, so the
        // dialog can be found as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<BuiltInFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the built-in dialog is shown";
            seen = true;
            act(*dialog);
            // A dialog still open after `act` is cancelled, so that `ask` returns.
            if (dialog->isVisible())
                dialog->reject();
        });
        // ask blocks inside the dialog's event loop until the dialog closes.
        std::optional<std::string> result = ask();
        // If the timer never ran, no built-in dialog was shown.
        EXPECT_TRUE(seen);
        return result;
    }

    QString previousFolder;
};

TEST_F(SystemFileDialogsTest, StartInTheWorkingFolderEachTimeAndMoveItToTheChosenFile)
{
    const std::string first = MakeFolder("first");
    const std::string second = MakeFolder("second");
    const std::string log = Make("second/a.log");
    FileDialogs& dialogs = FileDialogs::System();

    // The working folder is the start folder that each dialog is checked against.
    ASSERT_EQ(::chdir(first.c_str()), 0);
    std::string startedIn;
    auto opened = WithDialog([&] { return dialogs.AskOpenPath(nullptr); }, [&](BuiltInFileDialog& d) {
        startedIn = d.Folder();
        EXPECT_EQ(d.windowTitle().toStdString(), "Open");
        // Browsing elsewhere and then cancelling must not move the working folder.
        d.EnterFolder(second);  // browse elsewhere, then cancel
    });
    EXPECT_FALSE(opened);
    EXPECT_EQ(startedIn, first);
    EXPECT_EQ(CurrentDirectory(), first) << "a cancelled dialog leaves the working folder";

    // Not where the last dialog was left: in the working folder again.
    opened = WithDialog([&] { return dialogs.AskOpenPath(nullptr); }, [&](BuiltInFileDialog& d) {
        startedIn = d.Folder();
        // An absolute path typed into the name box is taken as it stands, whatever folder is
        // shown.
        Name(d)->setText(QString::fromStdString(log));
        Press(d);
    });
    EXPECT_EQ(startedIn, first);
    ASSERT_TRUE(opened);
    EXPECT_EQ(*opened, log);
    EXPECT_EQ(CurrentDirectory(), second) << "the working folder follows the chosen file";

    std::string proposed;
    // The working folder has moved to "second", so the dialog starts there. The proposed path's
    // bad byte shows as U+FFFD in the name box.
    auto saved = WithDialog([&] { return dialogs.AskSavePath(nullptr, "/elsewhere/x\xe9.log"); },
                            [&](BuiltInFileDialog& d) {
                                startedIn = d.Folder();
                                proposed = Name(d)->text().toStdString();
                                EXPECT_EQ(d.windowTitle().toStdString(), "Save As");
                                Name(d)->setText("b.log");
                                Press(d);
                            });
    EXPECT_EQ(startedIn, second);
    EXPECT_EQ(proposed, "/elsewhere/x\xef\xbf\xbd.log");
    ASSERT_TRUE(saved);
    // A bare name typed into the box is placed in the folder that is shown.
    EXPECT_EQ(*saved, second + "/b.log");
}

TEST_F(SystemFileDialogsTest, LeaveNoSettingsFileOfTheToolkit)
{
    // This process's settings folder is its own (see main.cpp), so any
    // QtProject.conf in it came from a dialog of this run.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Both dialogs are opened and then cancelled, since `act` does nothing.
    WithDialog([&] { return FileDialogs::System().AskOpenPath(nullptr); }, [](BuiltInFileDialog&) {});
    WithDialog([&] { return FileDialogs::System().AskSavePath(nullptr, "Untitled"); }, [](BuiltInFileDialog&) {});
    EXPECT_FALSE(QFile::exists(config + "/QtProject.conf"));
}

} // namespace
