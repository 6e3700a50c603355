// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The results a dialog ends with, which are also the control numbers of its
// OK and Cancel buttons (the QSO dialog's Add and Close).

enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
};
