// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The About box: program icon, name and version, a notice line and OK.
// Laid out on the dialog-unit grid of its 8-point dialog font.

#include "framework/DialogResult.h"

#include <QDialog>

class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // Shows the box modally until OK (IDOK) or Esc / the close box (IDCANCEL).
    int DoModal();

public slots:
    // Esc and the close box end the dialog with IDCANCEL rather than 0.
    void reject() override;

private:
    QLabel* m_icon;
    QLabel* m_version;
    QLabel* m_notice;
    QPushButton* m_ok;
};
