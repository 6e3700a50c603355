// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What every measure of the benchmark uses: clocks, medians, waiting for
// the event loop to be idle, and the rows of the printed table.

#include <Qt>

#include <cstddef>
#include <string>
#include <vector>

class QWidget;

namespace bench {

// The process's CPU time (all threads), in milliseconds.
double CpuMs();
// The calling thread's CPU time, in milliseconds.
double ThreadCpuMs();
// The monotonic wall clock, in milliseconds.
double WallMs();

double Median(std::vector<double> values);

void WriteFile(const std::string& path, const std::string& bytes);

// Handles the events that are there (a few passes, for events posted while
// handling others).
void Settle();
// Runs the event loop for `ms` milliseconds: posted events, paints, timers
// and the editor's idle work. Sleeps while there is nothing to do, so the
// CPU time spent waiting is next to nothing.
void RunEventsFor(int ms);

// A key pressed and released in `widget`, as the window system hands it over.
void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

std::string Fmt(const char* format, double value);

struct Row {
    std::string what, value, floor, ratio, target, met;
};

std::string Verdict(bool met);

// A figure with its floor: value, floor, ratio and, when `limit` is given,
// the target and whether it is met.
Row Compare(const std::string& what, double value, double floor, const char* unit, const std::string& floorName,
            const std::string& target, bool met);

void PrintTable(const std::vector<Row>& rows);

// CPU, cores, Qt and QScintilla versions.
std::string Machine();

} // namespace bench
