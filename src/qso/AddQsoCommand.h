// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Add QSO command, one step at a time: it starts by cutting the log at
// its end-of-log marker; then every press of Add in the entry dialog hands
// the contact to AddQso, which appends its "QSO:" line and answers what the
// dialog shows next. The dialog stays open from one contact to the next;
// nothing here waits for it.

#include "qso/QsoRecord.h"
#include "text/TextHolder.h"

// The values every command starts from: no frequency or mode, date
// 2004-04-10, time 2200, sent serial 001, every other field empty.
QsoRecord StartingQsoValues();

// The start of a command: cuts the log at its end-of-log marker (the cut
// alone does not mark the log modified) and returns the values the dialog
// opens with.
QsoRecord StartAddQso(TextHolder& log);

// What the dialog does after an Add.
struct AddQsoAnswer {
    enum class Next {
        NextContact, // the contact went in: on to the next one
        LogFull,     // the log has no room for it: say so, and keep it in the dialog
    };
    Next next = Next::NextContact;
    QsoRecord record; // the values the dialog shows now
};

// One press of Add with the values `entered`. When the contact's line fits
// the log (LogFits), it is appended and the dialog goes on with the same
// values, the sent serial number advanced and the received fields empty.
// When it does not fit, nothing is appended and the contact stays as it was
// entered: a longer log could be saved but never opened again.
AddQsoAnswer AddQso(TextHolder& log, const QsoRecord& entered);
