// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OpenBench.h"

#include "BenchLogs.h"
#include "BenchProgram.h"

#include "log/LogLimits.h"
#include "view/CVorliskView.h"

#include <QElapsedTimer>

#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

// One log size: its label for the table, its byte count, its file, and the per-run times of both
// editors.
struct OpenCase {
    const char* label;
    std::size_t size;
    std::string path;
    std::vector<double> vorliskMs, plainMs;
};

double OpenVorlisk(BenchProgram& program, const OpenCase& c)
{
    // Starts from an empty log, with its events handled, so only this open is timed.
    program.New();
    Settle();
    QElapsedTimer timer;
    timer.start();
    program.Open(c.path);
    // To the end as a new contact line goes there: caret to the end,
    // scrolled into view.
    CVorliskView& view = program.View();
    const std::size_t end = view.Text().size();
    // Puts the caret at the end, as a new contact line would, before the timed paint.
    view.SelectBytes(end, end);
    view.repaint();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Checked after the timer is read, so the check is not timed. A text length other than the
    // file's size means the log did not open as written.
    if (view.Text().size() != c.size)
        throw std::runtime_error("the log did not open: " + c.path);
    // Handles the events the open left, so they do not fall into the plain editor's time.
    Settle();
    return ms;
}

double OpenPlain(BenchProgram& program, const OpenCase& c)
{
    program.Plain().clear();
    Settle();
    QElapsedTimer timer;
    timer.start();
    program.OpenInPlain(c.path);
    // The plain editor is moved to its end too, so both editors paint the same place.
    program.Plain().moveCursor(QTextCursor::End);
    program.Plain().viewport()->repaint();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    Settle();
    return ms;
}

} // namespace

std::vector<Row> MeasureOpenAtEnd(BenchProgram& program, const std::string& work, int runs)
{
    // Three sizes, the largest being the size limit.
    std::vector<OpenCase> cases = {
        {"64 KiB", 64 * 1024, {}, {}, {}}, {"256 KiB", 256 * 1024, {}, {}, {}}, {"1,048,575 B", kMaxLogBytes, {}, {}, {}}};
    for (OpenCase& c : cases) {
        c.path = work + "/open-" + std::to_string(c.size) + ".log";
        WriteFile(c.path, MakeLog(c.size));
    }
    for (int r = 0; r < runs; ++r) {
        std::fprintf(stderr, "open run %d/%d\n", r + 1, runs);
        // Each run goes through every size in both editors, so changes in machine load spread over
        // all cases.
        for (OpenCase& c : cases) {
            c.vorliskMs.push_back(OpenVorlisk(program, c));
            c.plainMs.push_back(OpenPlain(program, c));
        }
    }
    program.Plain().clear();
    std::vector<Row> rows;
    for (const OpenCase& c : cases) {
        // Only the largest log carries the 30 ms target. The others get an empty target, which
        // leaves their Met cell empty.
        const bool last = &c == &cases.back();
        rows.push_back(Compare(std::string("Open ") + c.label + ", wrapped, to first paint at the end",
                               Median(c.vorliskMs), Median(c.plainMs), "ms", "QPlainTextEdit", last ? "≤ 30 ms" : "",
                               Median(c.vorliskMs) <= 30));
    }
    // 1,048,575 bytes over 65,536 gives a size ratio of about 16.0. Growth divided by it stays at
    // or below 1 when the open time grows no faster than the size.
    const double sizeRatio = static_cast<double>(cases.back().size) / static_cast<double>(cases.front().size);
    const double growth = Median(cases.back().vorliskMs) / Median(cases.front().vorliskMs);
    rows.push_back({"Open time growth, 64 KiB to 1,048,575 B", Fmt("%.1f×", growth), Fmt("%.1f× the size", sizeRatio),
                    Fmt("%.2f", growth / sizeRatio), "≤ size growth", Verdict(growth <= sizeRatio)});
    return rows;
}

} // namespace bench
