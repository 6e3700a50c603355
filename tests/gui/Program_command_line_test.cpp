// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program itself on its command line: --help and --version answer
// without a display, the toolkit's own options never reach the toolkit, and
// the print switches print.
#include "PrintServer.h"
#include "framework/ProfileSettings.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Outcome RunProgram(const QStringList& args, const QProcessEnvironment& env)
{
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VORLISK_PROGRAM), args);
    Outcome outcome;
    // A program that shows a window where it should not waits for ever.
    outcome.finished = program.waitForFinished(30000);
    if (!outcome.finished) {
        program.kill();
        program.waitForFinished();
    }
    outcome.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    outcome.out = program.readAllStandardOutput();
    outcome.err = program.readAllStandardError();
    return outcome;
}

QProcessEnvironment Offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

TEST(ProgramCommandLine, HelpAndVersionPrintAndEndWithoutADisplay)
{
    // No display at all: the answer must not need one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    const Outcome help = RunProgram({QStringLiteral("--help")}, env);
    ASSERT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: vorlisk [SWITCH]... [LOG]\n")) << help.out.toStdString();
    for (const char* mentioned : {"-p LOG", "-pt LOG PRINTER", "-Unregister", "-Unregserver", "-Embedding",
                                  "-Automation", "-dde", "  --  ", "--help", "--version"})
        EXPECT_TRUE(help.out.contains(mentioned)) << mentioned;

    const Outcome version = RunProgram({QStringLiteral("--version"), QStringLiteral("--help")}, env);
    ASSERT_TRUE(version.finished);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.toStdString(), "Vorlisk " VORLISK_VERSION "\n");
}

// Each option the toolkit knows, with "-dde" after it: the program's own
// parser sees -dde and ends at once without a window. Had the toolkit taken
// the option, it would have eaten -dde (and the window would stay up) or,
// for -platform, failed to start at all.
TEST(ProgramCommandLine, ToolkitOptionsAreIgnoredSwitches)
{
    const QStringList options[] = {
        {"-platform", "nowhere"}, {"-session"},      {"-style"},          {"-stylesheet"},
        {"-display"},             {"-reverse"},      {"-platformtheme"},  {"-qwindowgeometry"},
        {"-qwindowtitle"},        {"-qwindowicon"},  {"-plugin"},         {"-name"},
    };
    for (const QStringList& option : options) {
        SCOPED_TRACE(option.join(' ').toStdString());
        const Outcome outcome = RunProgram(option + QStringList{QStringLiteral("-dde")}, Offscreen());
        EXPECT_TRUE(outcome.finished) << "the program stayed up";
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    }
}

// The words of a PDF document's text in the order they were drawn, as
// poppler's pdftotext reads them.
std::vector<std::string> PdfWords(const std::string& pdf, const QString& scratch)
{
    QFile file(scratch);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf.data(), static_cast<qint64>(pdf.size())) < 0)
        return {"<cannot write " + scratch.toStdString() + ">"};
    file.close();
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), scratch, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return {"<pdftotext failed: " + tool.readAllStandardError().toStdString() + ">"};
    std::istringstream text(tool.readAllStandardOutput().toStdString());
    std::vector<std::string> words;
    for (std::string word; text >> word;)
        words.push_back(word);
    return words;
}

// -p prints the log on the default printer and -pt on the printer named;
// each ends with exit code 0 and without a message (a message box would
// keep the program up until the runner gives up on it), and the printed log
// joins the recent files. The printers are those of a print server of the
// test's own, so nothing reaches a real printer.
TEST(ProgramCommandLine, PrintSwitchesPrintTheLogAndEndQuietly)
{
    if (PrintServer::Daemon().isEmpty())
        GTEST_SKIP() << "SKIPPED LOUDLY: no cupsd (Debian package cups-daemon) to run a print server of the "
                        "test's own: printing from the command line was not tested";
    PrintServer server;
    if (!server.Start())
        GTEST_SKIP() << "SKIPPED LOUDLY: printing from the command line was not tested: " << server.Problem();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString log = folder.filePath(QStringLiteral("contest.log"));
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("START-OF-LOG: 3.0\r\nCALLSIGN: DL0XX\r\n"
                   "QSO: 14000 CW 2004-04-10 2200 DL0XX         B   042    OK1AB         C   17     0\r\n"
                   "END-OF-LOG:\r\n");
    }
    const std::vector<std::string> words = {"START-OF-LOG:", "3.0", "CALLSIGN:", "DL0XX", "QSO:", "14000", "CW",
                                            "2004-04-10", "2200", "DL0XX", "B", "042", "OK1AB", "C", "17", "0",
                                            "END-OF-LOG:"};
    const struct {
        QStringList args;
        std::string printer;
    } cases[] = {
        {{QStringLiteral("-p"), log}, "Test"},
        {{QStringLiteral("-pt"), log, QStringLiteral("Other")}, "Other"},
    };
    std::size_t printed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ProfileSettings::Remove();
        const Outcome outcome = RunProgram(c.args, server.Environment(Offscreen()));
        ASSERT_TRUE(outcome.finished) << "the program stayed up, showing a message";
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
        std::vector<PrintServer::Job> jobs;
        const bool arrived = QTest::qWaitFor([&] {
            jobs = server.Jobs();
            return jobs.size() > printed && !jobs.back().printer.empty();
        }, 10000);
        ASSERT_TRUE(arrived) << "no print job arrived";
        ASSERT_EQ(jobs.size(), ++printed);
        EXPECT_EQ(jobs.back().printer, c.printer);
        EXPECT_EQ(PdfWords(jobs.back().document, folder.filePath(QStringLiteral("job.pdf"))), words);
        EXPECT_EQ(ProfileSettings::Load().recentFiles, std::vector<std::string>{log.toStdString()});
    }
}

} // namespace
