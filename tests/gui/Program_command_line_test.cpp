// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program itself on its command line: --help and --version answer
// without a display, and the toolkit's own options never reach the toolkit.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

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

} // namespace
