// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A whole program in a temporary folder: the application object with file
// dialogs and message boxes answered by the test.

#include "app/CVorliskApp.h"
#include "document/CVorliskDoc.h"
#include "framework/CDocument.h"
#include "framework/FileDialogs.h"
#include "framework/MessageBox.h"
#include "framework/ProfileSettings.h"
#include "view/CVorliskView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// One answer of a fake file dialog: a path (bytes, or text taken as UTF-8)
// or Cancel (std::nullopt).
struct DialogAnswer {
    DialogAnswer(std::nullopt_t) {}
    DialogAnswer(std::string chosen) : path(std::move(chosen)) {}
    DialogAnswer(const char* chosen) : path(chosen) {}
    DialogAnswer(const QString& chosen) : path(chosen.toStdString()) {}
    std::optional<std::string> path;
};

class FakeFileDialogs : public FileDialogs {
public:
    std::deque<DialogAnswer> openAnswers;
    std::deque<DialogAnswer> saveAnswers;
    std::vector<std::string> saveProposals;
    int openCalls = 0;

protected:
    std::optional<std::string> ChooseOpenPath(QWidget*) override
    {
        ++openCalls;
        return Next(openAnswers);
    }
    std::optional<std::string> ChooseSavePath(QWidget*, const std::string& proposedPath) override
    {
        saveProposals.push_back(proposedPath);
        return Next(saveAnswers);
    }

private:
    static std::optional<std::string> Next(std::deque<DialogAnswer>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front().path;
        answers.pop_front();
        return answer;
    }
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ProfileSettings::Remove();
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // Recovery files of this test's program only: no leftovers of another test.
        previousState = qgetenv("XDG_STATE_HOME");
        ASSERT_TRUE(stateFolder.isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateFolder.path()));
        previousHandler = SetMessageHandler([this](const QString& text, MessageButtons) {
            messages.push_back(text.toStdString());
            if (answers.empty())
                return MessageAnswer::Ok;
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }

    void TearDown() override
    {
        SetMessageHandler(previousHandler);
        QDir::setCurrent(previousFolder);
        qputenv("XDG_STATE_HOME", previousState);
    }

    // Starts the program with these arguments; false when start-up ended it.
    bool Start(const std::vector<std::string>& args = {})
    {
        app.SetFileDialogs(&dialogs);
        return app.InitInstance(args);
    }

    std::string Path(const std::string& name) const { return folder.path().toStdString() + "/" + name; }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string Text() const { return std::string(app.View()->Text()); }
    CVorliskDoc& Doc() const { return *app.Document(); }

    QTemporaryDir folder;
    QTemporaryDir stateFolder; // the user's state folder, where recovery files go
    QString previousFolder;
    QByteArray previousState;
    MessageHandler previousHandler;
    std::vector<std::string> messages;
    std::deque<MessageAnswer> answers;
    FakeFileDialogs dialogs;
    CVorliskApp app;
};
