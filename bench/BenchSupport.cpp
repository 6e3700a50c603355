// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchSupport.h"

#include <Qsci/qsciglobal.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QWidget>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace bench {

namespace {
double ClockMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}
} // namespace

// Counts every thread of the process, so work on other threads adds to it.
double CpuMs() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }

void PressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Text as a keyboard gives it: a plain letter key types its letter.
    const bool typesText = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier && key <= Qt::Key_ydiaeresis;
    const QString text = typesText ? QString(QChar(key)).toLower() : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    // sendEvent delivers at once, so the key is handled before this returns.
    QCoreApplication::sendEvent(&widget, &press);
    QCoreApplication::sendEvent(&widget, &release);
}

double ThreadCpuMs() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }

double WallMs() { return ClockMs(CLOCK_MONOTONIC); }

// Takes the values by value, so sorting leaves the caller's vector as it was. An empty vector
// gives 0, and an even count averages the middle two: {1,3,5,7} gives 4.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state is checked once after the write, so a file that failed to open throws here
    // too.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void Settle()
{
    // Three passes also handle events posted while earlier ones were handled.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void RunEventsFor(int ms)
{
    QEventLoop loop;
    // The timer quits the local loop, so control returns after about `ms`.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::string Fmt(const char* format, double value)
{
    char buffer[64];
    // Output longer than 63 characters is cut off.
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string Verdict(bool met) { return met ? "yes" : "**no**"; }

Row Compare(const std::string& what, double value, double floor, const char* unit, const std::string& floorName,
            const std::string& target, bool met)
{
    // Values below 10 get two decimals and larger ones one: 4.567 gives "4.57 ms" and 12.34 gives
    // "12.3 ms". A floor of 0 or less leaves the floor and ratio cells empty, and an empty target
    // leaves the Met cell empty.
    const std::string format = std::string(value < 10 ? "%.2f " : "%.1f ") + unit;
    const std::string floorFormat = std::string(floor < 10 ? "%.2f " : "%.1f ") + unit + " " + floorName;
    return {what,
            Fmt(format.c_str(), value),
            floor > 0 ? Fmt(floorFormat.c_str(), floor) : "",
            floor > 0 ? Fmt("%.2f×", value / floor) : "",
            target,
            target.empty() ? "" : Verdict(met)};
}

void PrintTable(const std::vector<Row>& rows)
{
    std::printf("| Measure | Vorlisk | Floor (same run) | Ratio | Target | Met |\n");
    std::printf("| --- | ---: | ---: | ---: | --- | --- |\n");
    for (const Row& row : rows)
        std::printf("| %s | %s | %s | %s | %s | %s |\n", row.what.c_str(), row.value.c_str(), row.floor.c_str(),
                    row.ratio.c_str(), row.target.c_str(), row.met.c_str());
}

std::string Machine()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line, model = "unknown CPU";
    while (std::getline(cpuinfo, line)) {
        // rfind at position 0 tests for a prefix. The model is the text after ": ".
        if (line.rfind("model name", 0) == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    }
    return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, Qt " + qVersion() +
           ", QScintilla " + QSCINTILLA_VERSION_STR;
}

} // namespace bench
