// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CommandLine.h"

#include <string_view>

#include <sys/stat.h>

namespace {

using ShellCommand = CommandLineInfo::ShellCommand;

// Compares byte by byte, folding only the letters A to Z to lower case, so "EMBEDDING" matches
// "Embedding" while any other byte, non-ASCII ones included, must match exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Applies a known switch word to `info`; returns false for any other word.
bool ApplySwitch(std::string_view word, CommandLineInfo& info)
{
    // The word arrives without its leading "-" or "/". A later command switch overwrites an
    // earlier one, so "-p -pt" ends as FilePrintTo, while Embedding and Automation only set their
    // flags and leave the command alone.
    if (word == "pt")
        info.m_nShellCommand = ShellCommand::FilePrintTo;
    else if (word == "p")
        info.m_nShellCommand = ShellCommand::FilePrint;
    else if (EqualsIgnoringAsciiCase(word, "Unregister") || EqualsIgnoringAsciiCase(word, "Unregserver"))
        info.m_nShellCommand = ShellCommand::AppUnregister;
    else if (word == "dde")
        info.m_nShellCommand = ShellCommand::FileDDE;
    else if (EqualsIgnoringAsciiCase(word, "Embedding"))
        info.m_bRunEmbedded = true;
    else if (EqualsIgnoringAsciiCase(word, "Automation"))
        info.m_bRunAutomated = true;
    else
        return false;
    return true;
}

// Slots fill in a fixed order: file name, then printer, driver and port, the last three only once
// FilePrintTo is already set. So "-pt x.log LaserA" names printer LaserA, but in "x.log LaserA
// -pt" LaserA arrives before the switch and is dropped.
void ApplyPlain(const std::string& arg, CommandLineInfo& info)
{
    if (arg.empty())
        return;
    if (info.m_strFileName.empty())
        info.m_strFileName = arg;
    else if (info.m_nShellCommand != ShellCommand::FilePrintTo)
        return;
    else if (info.m_strPrinterName.empty())
        info.m_strPrinterName = arg;
    else if (info.m_strDriverName.empty())
        info.m_strDriverName = arg;
    else if (info.m_strPortName.empty())
        info.m_strPortName = arg;
}

} // namespace

bool ExistsOnDisk(const std::string& path)
{
    struct stat info {};
    // lstat does not follow a symbolic link, so a link whose target is gone still counts as
    // existing here.
    return ::lstat(path.c_str(), &info) == 0;
}

CommandLineInfo ParseCommandLine(const std::vector<std::string>& args,
                                 const std::function<bool(const std::string&)>& exists)
{
    CommandLineInfo info;
    // After "--", every argument, even "-p" or "--help", goes straight to ApplyPlain.
    bool switchesEnded = false;
    for (const std::string& arg : args) {
        if (!switchesEnded && arg == "--") {
            switchesEnded = true;
            continue;
        }
        if (!switchesEnded && (arg == "--help" || arg == "--version")) {
            // Only the first request counts: "--version --help" asks for the version.
            if (info.m_nInfoRequest == CommandLineInfo::InfoRequest::None)
                info.m_nInfoRequest = arg == "--help" ? CommandLineInfo::InfoRequest::Help
                                                      : CommandLineInfo::InfoRequest::Version;
            continue;
        }
        // A lone "-" reaches ApplySwitch with an empty word, which matches nothing and is ignored.
        if (!switchesEnded && !arg.empty() && arg.front() == '-') {
            ApplySwitch(std::string_view(arg).substr(1), info); // unknown words are ignored
            continue;
        }
        // "/p" and "/P" are switches, "/home/op/x.log" is a path, and so is
        // a file right in "/" that exists.
        if (!switchesEnded && arg.size() > 1 && arg.front() == '/' &&
            arg.find('/', 1) == std::string::npos && !exists(arg)) {
            // Reached only for one-word names such as "/p" or "/dde" that name no existing file; a
            // bare "/" is too short and a path like "/home/op/x.log" has a second slash, so both
            // fall through as plain arguments.
            ApplySwitch(std::string_view(arg).substr(1), info); // unknown words are ignored
            continue;
        }
        ApplyPlain(arg, info);
    }
    // Only the default FileNew becomes FileOpen; a file named along with -p, -pt, -dde or
    // Unregister keeps that command.
    if (!info.m_strFileName.empty() && info.m_nShellCommand == ShellCommand::FileNew)
        info.m_nShellCommand = ShellCommand::FileOpen;
    return info;
}

std::string UsageText()
{
    return "Usage: vorlisk [SWITCH]... [LOG]\n"
           "Write an amateur-radio contest log in the Cabrillo format.\n"
           "\n"
           "  LOG                  open this log; without one, a new log starts from\n"
           "                       the file cabrhdr.txt in the working folder\n"
           "  -p LOG               print the log on the default printer and quit\n"
           "  -pt LOG PRINTER [DRIVER [PORT]]\n"
           "                       print the log on the named printer and quit\n"
           "  -Unregister, -Unregserver\n"
           "                       delete the program's settings and quit\n"
           "  -Embedding, -Automation\n"
           "                       accepted; no effect\n"
           "  -dde                 quit at once, without a window\n"
           "  --                   end of the switches: every later argument is a name\n"
           "  --help               show this help and quit\n"
           "  --version            show the version and quit\n"
           "\n"
           "p, pt and dde are written exactly so, the other switch words in any case;\n"
           "other switches are ignored. A switch may also start with \"/\" (as in /p)\n"
           "when no further \"/\" follows and no file of that name exists.\n";
}

std::string VersionText(std::string_view version)
{
    return "Vorlisk " + std::string(version) + "\n";
}
