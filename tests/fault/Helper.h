// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the save helper for one save and collecting what it said: the
// messages it showed, the faults the preloaded library injected, and the
// state of the folder while a failed save waits before its retry.

#include "Child.h"
#include "TestFiles.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fault {

// A copy of a program in a folder of its own that every user can reach.
// A user the tests drop to cannot start a program inside a private build
// folder (under a home folder of mode 0700, say), but can start this copy.
class ReachableCopy {
public:
    explicit ReachableCopy(const std::string& program)
    {
        namespace fs = std::filesystem;
        std::string folder = (fs::temp_directory_path() / "vorlisk-program-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return;
        m_folder = folder;
        const std::string copy = folder + "/" + fs::path(program).filename().string();
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec, ec);
        if (!ec && fs::copy_file(program, copy, ec) && !ec)
            fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec, ec);
        if (!ec)
            m_path = copy;
    }
    ReachableCopy(const ReachableCopy&) = delete;
    ReachableCopy& operator=(const ReachableCopy&) = delete;
    ~ReachableCopy()
    {
        std::error_code ec;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ec);
    }
    // Empty when the copy could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_folder;
    std::string m_path;
};

// The helper program to start for `options`: a reachable copy of it when
// the child drops to another user.
inline std::string HelperProgram(const ChildOptions& options)
{
    if (!options.as && !(options.asOrdinaryUser && ::geteuid() == 0))
        return VORLISK_SAVE_HELPER;
    static const ReachableCopy copy(VORLISK_SAVE_HELPER);
    return copy.Path().empty() ? std::string(VORLISK_SAVE_HELPER) : copy.Path();
}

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
    Child child({HelperProgram(options), mode, target, source}, options);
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
