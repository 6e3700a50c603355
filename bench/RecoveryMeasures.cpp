// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RecoveryMeasures.h"

#include "app/CVorliskApp.h"
#include "framework/DataRecoveryHandler.h"
#include "view/CVorliskView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace bench {

std::vector<double> TypeAtEnd(CVorliskView& view, int keys, int intervalMs)
{
    // Both ends of the selection at the text's size collapse it to a caret after the last
    // character; scrolling and repainting here keep that one-off paint out of the first key's
    // time.
    const unsigned long end = view.Text().size();
    view.SendScintilla(QsciScintillaBase::SCI_SETSEL, end, static_cast<long>(end));
    view.SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    view.repaint();
    std::vector<double> times;
    for (int i = 0; i < keys; ++i) {
        // Letter and key code cycle together through a to z, so the typed text matches the key: i
        // = 27 gives 27 % 26 = 1, 'b' with Qt::Key_B.
        const QString letter(QChar(u'a' + i % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, letter);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, letter);
        // sendEvent delivers both events directly, and repaint paints synchronously, so the span
        // holds the view's whole handling; nanoseconds divided by 1e3 give microseconds.
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(&view, &press);
        QCoreApplication::sendEvent(&view, &release);
        view.repaint();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
        // The wait runs outside the key's timer, in slices of at most 5 ms, so anything that fires
        // in it counts against no key.
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < intervalMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return times;
}

CopyCost MeasureCopy(CVorliskApp& app)
{
    DataRecoveryHandler& recovery = app.Recovery();
    // Waiting first keeps a copy already in flight out of this measure.
    recovery.WaitUntilWritten();
    QElapsedTimer timer;
    timer.start();
    // What a contact line sets off: a copy as soon as the events in hand
    // are handled (here: at once).
    recovery.OnAppendedAtEnd();
    // MetaCall is the event type Qt posts for queued calls; only those aimed at `recovery` are
    // delivered here.
    QCoreApplication::sendPostedEvents(&recovery, QEvent::MetaCall);
    CopyCost cost;
    // Read before waiting, so this covers only the work done on the calling thread.
    cost.windowUs = static_cast<double>(timer.nsecsElapsed()) / 1e3;
    recovery.WaitUntilWritten();
    // Same timer as windowUs, so the whole includes the window's part.
    cost.wholeMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return cost;
}

} // namespace bench
