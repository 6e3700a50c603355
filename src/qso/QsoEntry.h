// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Add QSO command with the entry dialog. The log is cut at its
// end-of-log marker and the dialog opens, modal to the whole program; the
// call returns at once and the command goes on in the dialog's events: every
// Add hands the contact to AddQso, and the dialog shows what it answers (the
// next contact, or the same one after the operator was told the log is
// full). Close, Esc or the close box end the command. The dialog never goes
// down between contacts, so keys typed right after Enter reach it.

#include "text/TextHolder.h"

class CQsoDlg;
class QWidget;

// The command with a new dialog over `parent`, deleted when the command ends.
void StartAddQsoCommand(TextHolder& log, QWidget* parent);

// The command in `dialog`, which the caller keeps. False when the dialog
// could not be prepared: the command has then ended at once (the log is cut
// all the same).
bool RunAddQsoCommand(TextHolder& log, CQsoDlg& dialog);
