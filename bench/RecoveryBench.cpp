// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecoveryBench.h"

#include "AddQsoBench.h"
#include "BenchLogs.h"
#include "BenchProgram.h"
#include "SaveBench.h"

#include "document/CVorliskDoc.h"
#include "framework/DataRecoveryHandler.h"
#include "log/LogLimits.h"
#include "view/CVorliskView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

constexpr int kTypedKeys = 60;
constexpr int kKeyIntervalMs = 50;
constexpr int kCopiesPerRun = 5;

// Types `keys` letters at the end of the log shown in `view`, one every
// `intervalMs` with the event loop running in between (the recovery copy's
// timer fires there, as it would between an operator's keys). Returns the
// time of each key in microseconds: from the key press to the line painted.
std::vector<double> TypeAtEnd(CVorliskView& view, int keys, int intervalMs)
{
    const unsigned long end = view.Text().size();
    view.SendScintilla(QsciScintillaBase::SCI_SETSEL, end, static_cast<long>(end));
    view.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    view.repaint();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        const QString letter(QChar(u'a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, letter);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, letter);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::sendEvent(&view, &release);
        view.repaint();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
        RunEventsFor(intervalMs);
    }
    return times;
}

struct CopyCost {
    double windowUs = 0; // the window's part: the text copied and handed over
    double wholeMs = 0;  // until the copy is on disk (written, synced, renamed)
};

// One recovery copy of the log open in `recovery`'s program, which must have
// unsaved changes.
CopyCost MeasureCopy(DataRecoveryHandler& recovery)
{
    recovery.WaitUntilWritten();
    QElapsedTimer timer;
    timer.start();
    // What a contact line sets off: a copy as soon as the events in hand
    // are handled (here: at once).
    recovery.OnAppendedAtEnd();
    QCoreApplication::sendPostedEvents(&recovery, QEvent::MetaCall);
    CopyCost cost;
    cost.windowUs = static_cast<double>(timer.nsecsElapsed()) / 1e3;
    recovery.WaitUntilWritten();
    cost.wholeMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return cost;
}

} // namespace

std::vector<Row> MeasureRecovery(BenchProgram& program, const std::string& work, int runs)
{
    // Typing needs room in the log: a few kilobytes short of the limit.
    const std::string typingLog = work + "/recovery-typing.log";
    const std::string fullLog = work + "/recovery-full.log";
    const std::string floorTarget = work + "/recovery-floor.log";
    WriteFile(typingLog, MakeLog(kMaxLogBytes - 8192));
    WriteFile(fullLog, MakeLog(kMaxLogBytes));
    DataRecoveryHandler& recovery = program.App().Recovery();
    std::vector<double> keyOnUs, keyOffUs, keyOnMaxUs, keyOffMaxUs, copyWindowUs, copyWholeMs, copyFloorMs;
    for (int r = 0; r < runs; ++r) {
        std::fprintf(stderr, "recovery run %d/%d\n", r + 1, runs);
        // With copies (one a second while the keys go on) and without.
        for (const bool copies : {true, false}) {
            program.New();
            recovery.SetEnabled(copies);
            program.Open(typingLog);
            RunEventsFor(kIdleWrapMs);
            const std::vector<double> keys = TypeAtEnd(program.View(), kTypedKeys, kKeyIntervalMs);
            recovery.WaitUntilWritten();
            recovery.SetEnabled(true);
            (copies ? keyOnUs : keyOffUs).push_back(Median(keys));
            (copies ? keyOnMaxUs : keyOffMaxUs).push_back(*std::max_element(keys.begin(), keys.end()));
        }
        program.New();
        program.Open(fullLog);
        program.App().Document()->SetModifiedFlag(true);
        const std::string bytes(program.View().Text());
        for (int k = 0; k < kCopiesPerRun; ++k) {
            const CopyCost cost = MeasureCopy(recovery);
            copyWindowUs.push_back(cost.windowUs);
            copyWholeMs.push_back(cost.wholeMs);
            QElapsedTimer timer;
            timer.start();
            WriteFsyncRename(work, floorTarget, bytes, true);
            copyFloorMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    }
    const double on = Median(keyOnUs), off = Median(keyOffUs);
    const double onMax = Median(keyOnMaxUs), offMax = Median(keyOffMaxUs);
    const double window = Median(copyWindowUs), whole = Median(copyWholeMs), floor = Median(copyFloorMs);
    return {
        {"Typed key at the end of a 1,040,383 B log (median key)", Fmt("%.0f µs", on),
         Fmt("%.0f µs without copies", off), Fmt("%.2f×", on / off), "≤ 1.1× without", Verdict(on <= 1.1 * off)},
        {"Typed key at the end of a 1,040,383 B log (slowest key)", Fmt("%.0f µs", onMax),
         Fmt("%.0f µs without copies", offMax), Fmt("%.2f×", onMax / offMax), "", ""},
        {"Recovery copy of 1,048,575 B, the window's part (text copied and handed over)", Fmt("%.0f µs", window), "",
         "", "≤ 1 ms", Verdict(window <= 1000)},
        {"Recovery copy of 1,048,575 B, until on disk (on its own thread)", Fmt("%.1f ms", whole),
         Fmt("%.1f ms write, fsync, rename, fsync folder", floor), Fmt("%.2f×", whole / floor), "≤ 2×",
         Verdict(whole <= 2 * floor)},
    };
}

} // namespace bench
