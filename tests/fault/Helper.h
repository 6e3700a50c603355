// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the save helper for one save and collecting what it said: the
// messages it showed, the faults the preloaded library injected, and the
// state of the folder while a failed save waits before its retry.

#include "Child.h"
#include "TestFiles.h"

#include <string>
#include <vector>

namespace fault {

inline const std::string kEnd = "END-OF-LOG:\r\n";

inline std::string Expand(const std::string& pattern, const std::string& path)
{
    std::string s = pattern;
    if (const auto at = s.find("%1"); at != std::string::npos)
        s.replace(at, 2, path);
    return s;
}

inline const std::string kDiskFull = "Disk full while accessing %1.";
inline const std::string kHardIo = "A hardware I/O error was reported while accessing %1.";
inline const std::string kDenied = "Access to %1 was denied.";
inline const std::string kTooMany = "%1 could not be opened because there are too many open files.";

struct HelperRun {
    int status = 0;
    std::vector<std::string> messages;   // shown before the retry
    std::vector<std::string> injected;   // calls the library made fail
    bool askedForName = false;
    std::string retry;                   // "ok", "failed" or "" without a retry
    std::vector<std::string> folderAfterFailure;
    std::string targetAfterFailure;
    std::string output;
};

// Runs the helper; when its save fails, looks at the folder before letting
// it try again.
inline HelperRun RunHelper(const std::string& mode, const std::string& folder, const std::string& target,
                           const std::string& source, const ChildOptions& options)
{
    HelperRun run;
    Child child({VORLISK_SAVE_HELPER, mode, target, source}, options);
    if (child.ReadUntilLine("FAILED")) {
        run.folderAfterFailure = ListFolder(folder);
        run.targetAfterFailure = ReadBytes(target);
        run.messages = child.Lines("MESSAGE: ");
        child.Send("go\n");
    }
    run.status = child.Finish();
    if (run.messages.empty())
        run.messages = child.Lines("MESSAGE: ");
    run.injected = child.Lines("vorlisk-fault: ");
    run.askedForName = !child.Lines("ASKED-FOR-NAME").empty();
    const auto retry = child.Lines("RETRY: ");
    run.retry = retry.empty() ? "" : retry.back();
    run.output = child.Output();
    return run;
}

// The preloaded fault library, acting on `folder`; recovery copies of
// in-place saves go to `state` (outside the folder, so the faults never
// touch them). `more` adds settings such as "VORLISK_FAULT_COUNT=1".
inline std::vector<std::string> FaultEnv(const std::string& folder, const char* call, int err, std::size_t after,
                                         const std::string& state = "", std::vector<std::string> more = {})
{
    std::vector<std::string> env{std::string("LD_PRELOAD=") + VORLISK_FAULT_SHIM, "VORLISK_FAULT_DIR=" + folder,
                                 std::string("VORLISK_FAULT_CALL=") + call,
                                 "VORLISK_FAULT_ERRNO=" + std::to_string(err),
                                 "VORLISK_FAULT_AFTER=" + std::to_string(after)};
    if (!state.empty())
        env.push_back("XDG_STATE_HOME=" + state);
    env.insert(env.end(), more.begin(), more.end());
    return env;
}

} // namespace fault
