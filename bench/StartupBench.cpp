// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartupBench.h"

#include "BenchProgram.h"
#include "FirstPaint.h"

#include "app/CVorliskApp.h"
#include "frame/CMainFrame.h"
#include "view/CVorliskView.h"

#include <QApplication>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

// posix_spawn passes this to each child, so the children inherit the platform and XDG folder
// variables set before MeasureStartup runs.
extern char** environ;

namespace bench {

namespace {

// startupMs runs from just before the spawn to the child's reported paint; rssMb is the child's kB
// divided by 1024.
struct ChildResult {
    double startupMs = 0;
    double rssMb = 0;
};

std::string ExecutableDir()
{
    char buffer[4096];
    // readlink writes no terminating NUL, so the string is built from the returned length; cutting
    // at the last '/' turns /a/b/vorlisk_bench into /a/b.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        throw std::runtime_error("cannot find the benchmark's own path");
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

// The child's stdout becomes `outputFd`, and the child closes `closeFd` so it does not hold the
// pipe's read end. It starts in `folder`. args[0] is taken as a path, with no PATH search.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& folder, int outputFd, int closeFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_addclose(&actions, closeFd);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

std::string ReadAll(int fd)
{
    std::string out;
    char buffer[256];
    ssize_t n;
    // Stops at end of file, which comes only once every write end is closed, or at a read error.
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& folder)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    // Taken before the spawn, so process creation and exec count; the child's paint_ns is
    // subtracted from it, so both must come from the same clock.
    const long long startNs = MonotonicNs();
    pid_t pid = 0;
    try {
        pid = Spawn(argv, folder, pipeFds[1], pipeFds[0]);
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        throw;
    }
    // Without closing the parent's own write end, ReadAll would never see end of file and would
    // block after the child exits.
    close(pipeFds[1]);
    const std::string out = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    int status = 0;
    // All output is read before waiting, so the child can never block on a full pipe.
    waitpid(pid, &status, 0);
    long long paintNs = 0;
    long rssKb = 0;
    // The output must begin with both fields: startNs 1,000,000,000 and paint_ns 1,250,000,000
    // give 250 ms, and rss_kb 92160 gives 90.0 MB. A nonzero exit or a signal throws with the
    // output attached.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(out.c_str(), "paint_ns=%lld rss_kb=%ld", &paintNs, &rssKb) != 2)
        throw std::runtime_error("child " + argv[0] + " failed: " + out);
    return {static_cast<double>(paintNs - startNs) / 1e6, static_cast<double>(rssKb) / 1024.0};
}

} // namespace

int RunAppChild(int argc, char** argv, const std::vector<std::string>& args)
{
    QApplication app(argc, argv);
    CVorliskApp::SetUpApplication();
    CVorliskApp theApp;
    // Exit code 2 makes RunChild throw for this child.
    if (!theApp.InitInstance(args))
        return 2;
    // Every child paints the same window area, so the three start-ups compare like for like.
    theApp.MainFrame()->resize(kWindowWidth, kWindowHeight);
    new FirstPaintReporter(theApp.View(), kChildIdleMs);
    return app.exec();
}

std::vector<Row> MeasureStartup(const std::string& work, const std::string& fullLog, int runs)
{
    // Both programs are looked for beside this benchmark's own executable.
    const std::string self = ExecutableDir() + "/vorlisk_bench";
    const std::string bare = ExecutableDir() + "/vorlisk_bench_bare";
    std::vector<double> bareStart, newStart, fullStart, bareRss, newRss, fullRss;
    for (int r = 0; r < runs; ++r) {
        std::fprintf(stderr, "start-up run %d/%d\n", r + 1, runs);
        // Each run starts three fresh processes in a fixed order: bare window, new log, then the
        // log at the size limit.
        const ChildResult b = RunChild({bare}, work);
        const ChildResult n = RunChild({self, "--child-app"}, work);
        const ChildResult f = RunChild({self, "--child-app", fullLog}, work);
        bareStart.push_back(b.startupMs);
        newStart.push_back(n.startupMs);
        fullStart.push_back(f.startupMs);
        bareRss.push_back(b.rssMb);
        newRss.push_back(n.rssMb);
        fullRss.push_back(f.rssMb);
    }
    // Example: a 200 ms bare start sets a 260 ms limit for the new log; a peak of 105.0 MB against
    // 92.0 MB gives +13.0 MB, within +15.
    const double bs = Median(bareStart), ns = Median(newStart), fs = Median(fullStart);
    const double br = Median(bareRss), nr = Median(newRss), fr = Median(fullRss);
    return {
        {"Start-up to first paint, new log", Fmt("%.0f ms", ns), Fmt("%.0f ms bare window", bs),
         Fmt("%.2f×", ns / bs), "≤ 1.3×", Verdict(ns <= 1.3 * bs)},
        {"Start-up to first paint, 1,048,575 B log", Fmt("%.0f ms", fs), Fmt("%.0f ms bare window", bs),
         Fmt("%.2f×", fs / bs), "", ""},
        {"Peak memory, new log", Fmt("%.1f MB", nr), Fmt("%.1f MB bare window", br), Fmt("+%.1f MB", nr - br), "",
         ""},
        {"Peak memory, 1,048,575 B log", Fmt("%.1f MB", fr), Fmt("%.1f MB bare window", br),
         Fmt("+%.1f MB", fr - br), "≤ +15 MB", Verdict(fr - br <= 15)},
    };
}

} // namespace bench
