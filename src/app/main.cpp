// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Vorlisk: a Cabrillo contest log written by hand.
#include "app/CVorliskApp.h"
#include "app/CommandLine.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Prints `text` and says whether all of it got out.
bool Print(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    // --help and --version answer without a window or a display.
    switch (ParseCommandLine(args).m_nInfoRequest) {
    case CommandLineInfo::InfoRequest::Help:
        return Print(UsageText()) ? 0 : 1;
    case CommandLineInfo::InfoRequest::Version:
        return Print(VersionText(VORLISK_VERSION)) ? 0 : 1;
    case CommandLineInfo::InfoRequest::None:
        break;
    }

    // The program's own command line decides everything: the toolkit gets
    // only the program's name, so none of its options (-platform, -style,
    // -reverse, -display, -session ...) takes effect or eats an argument.
    // Display, style and scaling still come from the environment.
    char fallbackName[] = "vorlisk";
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication app(toolkitArgc, toolkitArgv);
    CVorliskApp::SetUpApplication();

    CVorliskApp theApp;
    if (!theApp.InitInstance(args)) {
        theApp.ExitInstance();
        return theApp.StartupExitCode();
    }
    const int code = app.exec();
    theApp.ExitInstance();
    return code;
}
