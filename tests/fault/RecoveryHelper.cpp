// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole program, started as main() starts it (offscreen) and driven
// through its standard input, for tests that kill it outright and start it
// again:
//
//   vorlisk_recovery_helper [program arguments]
//
// Every message box is printed as "MESSAGE: <text>" and answered from
// VORLISK_HELPER_ANSWERS ("yes,no,cancel", in turn; once they run out, OK
// boxes get OK and questions get No). Once started it prints "ready" and
// takes one command per line, while its event loop runs:
//
//   type TEXT     types TEXT into the log view with key events; "typed"
//   add N         adds N contacts through the Add QSO command; "added"
//   add-forever   adds contacts until it is killed; "adding" first
//   save          File Save; "saved"
//   state FILE    writes the log text to FILE; "path <path>", "modified <0|1>", "state"
//   exit          Exit as the menu does; after the normal end, "exited"
#include "app/CVorliskApp.h"
#include "document/CVorliskDoc.h"
#include "framework/MessageBox.h"
#include "qso/AddQsoCommand.h"
#include "view/CVorliskView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

std::deque<std::string> Answers()
{
    std::deque<std::string> answers;
    const char* text = std::getenv("VORLISK_HELPER_ANSWERS");
    std::string list = text ? text : "";
    std::size_t start = 0;
    while (start < list.size()) {
        const std::size_t comma = list.find(',', start);
        answers.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        start = comma == std::string::npos ? list.size() : comma + 1;
    }
    return answers;
}

// The Add QSO command with `count` contacts (fewer than 0: without end),
// handed over as the entry dialog hands them on Add, with the window's
// events handled between them as they are while the operator types. Each
// contact has a different call; the sent serial number counts them.
void AddContacts(TextHolder& log, long count)
{
    QsoRecord record = StartAddQso(log);
    for (long made = 1; count < 0 || made <= count; ++made) {
        QCoreApplication::processEvents();
        record.m_strRcvdCall = "OK" + std::to_string(made % 10) + "AB";
        record.m_strRcvdNr = "599";
        const AddQsoAnswer answer = AddQso(log, record);
        if (answer.next == AddQsoAnswer::Next::LogFull)
            std::cout << "log-full" << std::endl;
        record = answer.record;
    }
    QCoreApplication::processEvents();
}

void Type(QWidget* view, const std::string& text)
{
    for (const char c : text) {
        const QString s(QChar::fromLatin1(c));
        const int key = s.toUpper().at(0).unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, s);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, s);
        QCoreApplication::sendEvent(view, &press);
        QCoreApplication::sendEvent(view, &release);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    char name[] = "vorlisk";
    int qtArgc = 1;
    char* qtArgv[] = {name, nullptr};
    QApplication qapp(qtArgc, qtArgv);
    CVorliskApp::SetUpApplication();

    std::deque<std::string> answers = Answers();
    SetMessageHandler([&answers](const QString& text, MessageButtons buttons) {
        std::cout << "MESSAGE: " << text.toStdString() << std::endl;
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (answers.empty())
            return MessageAnswer::No;
        const std::string answer = answers.front();
        answers.pop_front();
        return answer == "yes" ? MessageAnswer::Yes : answer == "cancel" ? MessageAnswer::Cancel : MessageAnswer::No;
    });

    CVorliskApp app;
    if (!app.InitInstance(args)) {
        std::cout << "not-started" << std::endl;
        return app.StartupExitCode();
    }
    std::cout << "ready" << std::endl;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t lf; (lf = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, lf);
            pending.erase(0, lf + 1);
            const std::size_t blank = line.find(' ');
            const std::string command = line.substr(0, blank);
            const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
            if (command == "type") {
                Type(app.View(), rest);
                std::cout << "typed" << std::endl;
            } else if (command == "add") {
                AddContacts(*app.View(), std::stol(rest));
                std::cout << "added" << std::endl;
            } else if (command == "add-forever") {
                std::cout << "adding" << std::endl;
                AddContacts(*app.View(), -1);
            } else if (command == "save") {
                app.OnFileSave();
                std::cout << "saved" << std::endl;
            } else if (command == "state") {
                const std::string_view text = app.View()->Text();
                std::ofstream(rest, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
                std::cout << "path " << app.Document()->GetPathName() << "\nmodified "
                          << (app.Document()->IsModified() ? 1 : 0) << "\nstate" << std::endl;
            } else if (command == "exit") {
                app.OnAppExit(); // the last window closes, and the event loop ends
            }
        }
    });
    const int code = qapp.exec();
    app.ExitInstance();
    std::cout << "exited" << std::endl;
    return code;
}
