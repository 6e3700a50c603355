// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qso/QsoEntry.h"

#include "framework/MessageBox.h"
#include "log/LogSize.h"
#include "qso/AddQsoCommand.h"
#include "qso/CQsoDlg.h"

void StartAddQsoCommand(TextHolder& log, QWidget* parent)
{
    auto* dialog = new CQsoDlg(parent);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    if (!RunAddQsoCommand(log, *dialog))
        delete dialog;
}

bool RunAddQsoCommand(TextHolder& log, CQsoDlg& dialog)
{
    dialog.SetRecord(StartAddQso(log));
    const QMetaObject::Connection added =
        QObject::connect(&dialog, &CQsoDlg::AddPressed, &dialog, [&log, &dialog](const QsoRecord& entered) {
            const AddQsoAnswer answer = AddQso(log, entered);
            // A contact that does not fit stays in the dialog, so nothing
            // typed is lost.
            if (answer.next == AddQsoAnswer::Next::LogFull)
                ShowMessageBox(QString::fromStdString(LogFullForContactText()));
            dialog.SetRecord(answer.record);
        });
    // Whatever ends the dialog ends the command.
    QObject::connect(
        &dialog, &QDialog::finished, &dialog, [added] { QObject::disconnect(added); }, Qt::SingleShotConnection);
    if (dialog.Open())
        return true;
    QObject::disconnect(added);
    return false;
}
