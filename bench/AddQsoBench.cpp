// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AddQsoBench.h"

#include "BenchLogs.h"
#include "BenchProgram.h"

#include "framework/DataRecoveryHandler.h"
#include "log/LogLimits.h"
#include "qso/AddQsoCommand.h"
#include "qso/QsoRecord.h"
#include "view/CVorliskView.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

constexpr std::size_t kQsoLineBytes = 83;

// Copies a contact's fields into the record the entry dialog holds.
void FillIn(QsoRecord& record, const QsoRecord& contact)
{
    record.m_nBand = contact.m_nBand;
    record.m_nMode = contact.m_nMode;
    record.m_strSentCall = contact.m_strSentCall;
    record.m_strSentObl = contact.m_strSentObl;
    record.m_strRcvdCall = contact.m_strRcvdCall;
    record.m_strRcvdObl = contact.m_strRcvdObl;
    record.m_strRcvdNr = contact.m_strRcvdNr;
}

// Enters the contacts into the Add QSO command as the entry dialog hands
// each over on Add. The cost of one contact is the process's CPU time from
// the press of Add until the line stands in the view, painted as the event
// loop paints it (what changed on screen). Filling in the fields and the
// events handled between contacts (the operator typing) are outside it. CPU
// time, not wall time: on a machine shared with other work the wall clock
// measures the others. With `recovery`, every contact sets off a recovery
// copy of the log (on the copy's own thread, whose CPU time counts too).
// Microseconds per contact, the median over one pass (a moment of other
// work on the machine does not count as a contact's): of the whole process,
// and of the window's thread alone (what keeps the window from the next key).
struct ContactCost {
    double processUs = 0, windowUs = 0;
};

ContactCost AddContacts(BenchProgram& program, const std::string& path, bool recovery)
{
    program.New();
    program.App().Recovery().SetEnabled(recovery);
    program.Open(path);
    // The steady state: the editor has wrapped the opened log in its idle
    // steps before the first contact.
    RunEventsFor(kIdleWrapMs);
    CVorliskView& view = program.View();
    std::vector<double> times, windowTimes;
    QsoRecord record = StartAddQso(view);
    for (int pass = 0; pass < kContactsPerRun; ++pass) {
        FillIn(record, Contact(pass));
        const double addMs = CpuMs();
        const double windowMs = ThreadCpuMs();
        const AddQsoAnswer answer = AddQso(view, record);
        QCoreApplication::sendPostedEvents();
        windowTimes.push_back((ThreadCpuMs() - windowMs) * 1e3);
        times.push_back((CpuMs() - addMs) * 1e3);
        if (answer.next == AddQsoAnswer::Next::LogFull)
            throw std::runtime_error("contacts were refused: " + path);
        record = answer.record;
        QCoreApplication::processEvents();
    }
    program.App().Recovery().WaitUntilWritten();
    program.App().Recovery().SetEnabled(true);
    return {Median(times), Median(windowTimes)};
}

// The same contacts appended to the same log in the plain editor, scrolled
// to its end: microseconds per contact, the median.
double AddContactsPlain(BenchProgram& program, const std::string& path)
{
    QPlainTextEdit& plain = program.Plain();
    program.OpenInPlain(path);
    plain.moveCursor(QTextCursor::End);
    RunEventsFor(kIdleWrapMs);
    std::vector<double> times;
    for (int i = 0; i < kContactsPerRun; ++i) {
        std::string line = FormatQsoLine(Contact(i));
        line.resize(line.size() - 2); // the editor adds its own line break
        const double start = CpuMs();
        plain.appendPlainText(QString::fromStdString(line));
        QCoreApplication::sendPostedEvents();
        times.push_back((CpuMs() - start) * 1e3);
        QCoreApplication::processEvents();
    }
    plain.clear();
    return Median(times);
}

} // namespace

std::vector<Row> MeasureAddQso(BenchProgram& program, const std::string& work, int runs)
{
    // 1 KiB, and a log that the contacts fill exactly to the size limit
    // (its end-of-log line included).
    const std::string smallLog = work + "/add-small.log";
    const std::string largeLog = work + "/add-large.log";
    WriteFile(smallLog, MakeLog(1024));
    WriteFile(largeLog, MakeLog(kMaxLogBytes - kContactsPerRun * kQsoLineBytes));
    std::vector<double> smallUs, largeUs, largeWindowUs, largeWithoutCopiesUs, plainUs;
    for (int r = 0; r < runs; ++r) {
        std::fprintf(stderr, "Add QSO run %d/%d\n", r + 1, runs);
        smallUs.push_back(AddContacts(program, smallLog, true).processUs);
        const ContactCost large = AddContacts(program, largeLog, true);
        largeUs.push_back(large.processUs);
        largeWindowUs.push_back(large.windowUs);
        largeWithoutCopiesUs.push_back(AddContacts(program, largeLog, false).processUs);
        plainUs.push_back(AddContactsPlain(program, largeLog));
        if (program.View().Text().size() != kMaxLogBytes - kEndOfLogLine.size())
            throw std::runtime_error("the contacts did not fill the log to its limit");
    }
    const double as = Median(smallUs), al = Median(largeUs), ao = Median(largeWithoutCopiesUs);
    const double aw = Median(largeWindowUs);
    const double ap = Median(plainUs);
    return {
        {"Add QSO per contact, 1 KiB log", Fmt("%.0f µs", as), "", "", "", ""},
        {"Add QSO per contact, log filled to 1,048,575 B", Fmt("%.0f µs", al), Fmt("%.0f µs at 1 KiB", as),
         Fmt("%.2f×", al / as), "≤ 0.5 ms, ≤ 1.2×", Verdict(al <= 500 && al <= 1.2 * as)},
        {"Add QSO per contact, log filled to 1,048,575 B, the window's thread alone", Fmt("%.0f µs", aw),
         Fmt("%.0f µs the whole process", al), Fmt("%.2f×", aw / al), "≤ 0.5 ms", Verdict(aw <= 500)},
        {"Add QSO per contact, log filled to 1,048,575 B, against no recovery copies", Fmt("%.0f µs", al),
         Fmt("%.0f µs without copies", ao), Fmt("%.2f×", al / ao), "", ""},
        {"Add QSO per contact, log filled to 1,048,575 B, beside a line appended to QPlainTextEdit", Fmt("%.0f µs", al),
         Fmt("%.0f µs QPlainTextEdit", ap), Fmt("%.2f×", al / ap), "", ""},
    };
}

} // namespace bench
