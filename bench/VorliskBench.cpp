// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Vorlisk benchmark. Runs the program's own code paths offscreen and
// prints a Markdown table: every figure is the median of several runs and
// stands beside its floor, measured in the same run, with the ratio.
//
//   vorlisk_bench [--runs N] [--work DIR] [--only GROUP]
//
// GROUP is one of startup, open, add, save, recovery, contents, typing,
// reader: one
// group of measures, for profiling one path. Progress goes to stderr, the
// table to stdout.

#include "AddQsoBench.h"
#include "BenchContents.h"
#include "BenchLogs.h"
#include "BenchProgram.h"
#include "BenchSupport.h"
#include "ContentOpenBench.h"
#include "FirstPaint.h"
#include "OpenBench.h"
#include "RecoveryBench.h"
#include "SaveBench.h"
#include "StartupBench.h"
#include "TypingBench.h"

#include "log/LogLimits.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Options {
    int runs = 7;
    std::string work, only;
    bool Wants(const char* group) const { return only.empty() || only == group; }
};

// Typing and the contents take long on slow rows: fewer runs.
int SlowRuns(const Options& options) { return std::min(options.runs, 3); }

// The contents for typing: at the size limit less room for the typed keys
// and the end-of-log line that a log without one keeps free.
constexpr std::size_t kContentSize = kMaxLogBytes - kEndOfLogLine.size() - 64;

void PrintNotes(int runs)
{
    std::printf("Machine: %s. Medians of %d runs (%d for typing and the contents), offscreen "
                "(`QT_QPA_PLATFORM=offscreen`).\n\n",
                bench::Machine().c_str(), runs, std::min(runs, 3));
}

void PrintExplanations()
{
    std::printf(
        "\nStart-up runs from launching the process to the end of the window's first paint (800×600); memory "
        "is the peak resident size after a further %d ms idle. Open runs from File > Open to the end of a "
        "repaint (scrolled to the last line for the contest logs of growing size); Ctrl+End is pressed at once "
        "after it, before the editor has wrapped the rest of the text. A key is the CPU time of the whole "
        "process for one typed letter, its paint and the work the editor does after it (the median of ten "
        "keys, each followed by %d ms of the event loop, less the cost of such a wait without a key), in a "
        "content of %zu bytes opened %d ms before; the screen reader reads the character and the line at the "
        "caret after each move. Add QSO is the CPU time from Add to the new line painted as the event loop "
        "paints it (the median of the %d contacts; entry dialog not painted), starting %d ms after the log was "
        "opened; the large log is filled by the contacts exactly to its limit, and every contact sets off a recovery "
        "copy of the log on the copy's own thread. Recovery: keys typed at the end of the log, one every 50 ms with "
        "the window's events handled in between (where the copy's one-second timer fires), each from the key press "
        "to the line painted; a copy is the log's text handed to the writing thread, then written to a temporary "
        "file, synced, renamed over the last copy and the folder synced. CPU times, not wall times: the "
        "machine may be shared (the recovery figures are wall times).\n",
        bench::kChildIdleMs, bench::kAfterKeyMs, kContentSize, bench::kIdleWrapMs, bench::kContactsPerRun, bench::kIdleWrapMs);
}

int RunBenchmark(int argc, char** argv, const Options& options)
{
    QTemporaryDir tempDir(QDir::currentPath() + QStringLiteral("/bench-work-XXXXXX"));
    const std::string work = options.work.empty() ? tempDir.path().toStdString() : options.work;
    QDir().mkpath(QString::fromStdString(work + "/config"));
    setenv("XDG_CONFIG_HOME", (work + "/config").c_str(), 1);
    // Recovery copies go to the work folder too, on the same disk as the logs.
    setenv("XDG_STATE_HOME", (work + "/state").c_str(), 1);
    bench::WriteFile(work + "/cabrhdr.txt", "START-OF-LOG: 3.0\r\nCONTEST: BENCH-TEST\r\nCALLSIGN: DL0XX\r\n");

    std::vector<bench::Row> rows;
    const auto add = [&rows](std::vector<bench::Row> more) { rows.insert(rows.end(), more.begin(), more.end()); };
    if (options.Wants("startup")) {
        const std::string fullLog = work + "/full.log";
        bench::WriteFile(fullLog, bench::MakeLog(kMaxLogBytes));
        add(bench::MeasureStartup(work, fullLog, options.runs));
    }
    QApplication qapp(argc, argv);
    bench::BenchProgram program;
    const std::vector<bench::Content> contents = bench::MakeContents(kContentSize);
    if (options.Wants("open"))
        add(bench::MeasureOpenAtEnd(program, work, options.runs));
    if (options.Wants("contents"))
        add(bench::MeasureOpenContents(program, contents, work, SlowRuns(options)));
    if (options.Wants("typing"))
        add(bench::MeasureTyping(program, contents, work, SlowRuns(options)));
    if (options.Wants("reader"))
        add(bench::MeasureTypingWithReader(program, {contents[0], contents[1]}, work, SlowRuns(options)));
    if (options.Wants("add"))
        add(bench::MeasureAddQso(program, work, options.runs));
    if (options.Wants("save"))
        add(bench::MeasureSave(program, work, options.runs));
    if (options.Wants("recovery"))
        add(bench::MeasureRecovery(program, work, options.runs));

    PrintNotes(options.runs);
    bench::PrintTable(rows);
    PrintExplanations();
    return 0;
}

bool ParseOptions(const std::vector<std::string>& args, Options& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--runs" && i + 1 < args.size())
            options.runs = std::max(1, std::atoi(args[++i].c_str()));
        else if (args[i] == "--work" && i + 1 < args.size())
            options.work = args[++i];
        else if (args[i] == "--only" && i + 1 < args.size())
            options.only = args[++i];
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (!args.empty() && args[0] == "--child-app")
            return bench::RunAppChild(argc, argv, std::vector<std::string>(args.begin() + 1, args.end()));
        Options options;
        if (!ParseOptions(args, options)) {
            std::fprintf(stderr, "usage: vorlisk_bench [--runs N] [--work DIR] "
                                 "[--only startup|open|contents|typing|reader|add|save|recovery]\n");
            return 2;
        }
        return RunBenchmark(argc, argv, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorlisk_bench: %s\n", e.what());
        return 1;
    }
}
