// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ContentOpenBench.h"

#include "BenchProgram.h"

#include "view/CVorliskView.h"


#include <cstdio>

namespace bench {

namespace {

// Wall milliseconds per run: the open to its first paint, and Ctrl+End to its paint.
struct Times {
    std::vector<double> open, end;
};

void OpenVorlisk(BenchProgram& program, const std::string& path, Times& times)
{
    // Empties the program and lets its events run, so the previous log's work is not timed with
    // this open.
    program.New();
    RunEventsFor(50);
    CVorliskView& view = program.View();
    double start = WallMs();
    program.Open(path);
    // repaint paints at once, so the time ends when the paint has finished.
    view.repaint();
    times.open.push_back(WallMs() - start);
    start = WallMs();
    // Pressed straight after the paint, before any idle step has wrapped the rest of the text.
    PressKey(view, Qt::Key_End, Qt::ControlModifier);
    view.repaint();
    times.end.push_back(WallMs() - start);
}

void OpenPlain(BenchProgram& program, const std::string& path, Times& times)
{
    QPlainTextEdit& plain = program.Plain();
    // The plain editor is cleared before and after, so it holds no text while the other program is
    // timed.
    plain.clear();
    RunEventsFor(50);
    double start = WallMs();
    program.OpenInPlain(path);
    plain.viewport()->repaint();
    times.open.push_back(WallMs() - start);
    start = WallMs();
    PressKey(plain, Qt::Key_End, Qt::ControlModifier);
    plain.viewport()->repaint();
    times.end.push_back(WallMs() - start);
    plain.clear();
}

} // namespace

std::vector<Row> MeasureOpenContents(BenchProgram& program, const std::vector<Content>& contents,
                                     const std::string& work, int runs)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        // Each content gets its own file, named by its index.
        const std::string path = work + "/open-content-" + std::to_string(i) + ".txt";
        WriteFile(path, contents[i].bytes);
        Times vorlisk, plain;
        for (int r = 0; r < runs; ++r) {
            std::fprintf(stderr, "open, %s, run %d/%d\n", contents[i].name.c_str(), r + 1, runs);
            // Runs alternate the two editors, so changes in machine load touch both.
            OpenVorlisk(program, path, vorlisk);
            OpenPlain(program, path, plain);
        }
        const double open = Median(vorlisk.open), end = Median(vorlisk.end);
        // Each content gives two rows: open with its 30 ms target, and Ctrl+End with its 16 ms
        // target.
        rows.push_back(Compare("Open to first paint, " + contents[i].name, open, Median(plain.open), "ms",
                               "QPlainTextEdit", "≤ 30 ms", open <= 30));
        rows.push_back(Compare("Ctrl+End at once after opening, " + contents[i].name, end, Median(plain.end), "ms",
                               "QPlainTextEdit", "≤ 16 ms", end <= 16));
    }
    // Leaves the program with an empty log after the last content.
    program.New();
    return rows;
}

} // namespace bench
