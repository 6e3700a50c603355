// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The contact entry dialog (caption "QSO"): date, time, frequency and mode on
// top, the sent and received call, exchange and serial number below, and the
// buttons Close, +, - and Add. It takes the ten values of one contact as a
// QsoRecord and hands them back on every Add; DoDataExchange moves them
// between the record and the controls. The dialog stays open from one
// contact to the next until Close (see QsoEntry.h for the command).

#include "qso/QsoRecord.h"

#include <QDialog>
#include <QFont>
#include <vector>

class DataExchange;
class QLineEdit;
class QPushButton;
class QTimer;

enum QsoDialogId : int {
    IDC_DATE = 1000,
    IDC_TIME = 1001,
    IDC_FREQ = 1002,
    IDC_SENT_CALL = 1003,
    IDC_SENT_OBL = 1004,
    IDC_SENT_NR = 1005,
    IDC_RCVD_CALL = 1006,
    IDC_RCVD_OBL = 1007,
    IDC_RCVD_NR = 1008,
    IDC_PLUS = 1009,
    IDC_MINUS = 1010,
    IDC_MODE = 1014,
};

class CQsoDlg : public QDialog {
    Q_OBJECT

public:
    explicit CQsoDlg(QWidget* parent = nullptr);

    // The contact the dialog shows. While the dialog is open the controls
    // show it at once, and it starts as a fresh opening would: focus on the
    // received call, Add the default button.
    void SetRecord(const QsoRecord& record);
    // The values as the controls last handed them over, or as last set.
    const QsoRecord& Record() const { return m_record; }

    // Opens the dialog, modal to the whole program, and returns at once: the
    // lists are filled, the record is written into the controls and the
    // received call has the focus. False when the window could not be
    // prepared; it then stays hidden.
    bool Open();

    // Controls -> record (true) or record -> controls (false).
    bool UpdateData(bool saveAndValidate = true);
    void DoDataExchange(DataExchange& dx);

    // The dialog normally uses the system's fixed-pitch font at 8 points;
    // another font re-places every control on the same dialog-unit grid.
    void SetDialogFont(const QFont& font);
    static QFont DefaultDialogFont();

    // The control with that number (or nullptr), as the exchanges find it.
    QWidget* Control(int number) const;

signals:
    // Add was pressed: the controls' values, now also Record(). The dialog
    // stays open; whoever runs it answers with SetRecord.
    void AddPressed(const QsoRecord& record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void PlaceControls();
    bool OnInitDialog();
    bool FillLists();
    void OnOK();
    void OnStepTime(int direction);
    void PressStepButton(int direction);

    static constexpr int kPressedLookMs = 100;

    QsoRecord m_record;
    std::vector<QWidget*> m_controls; // in creation (template) order
    QPushButton* m_addButton = nullptr;
    QLineEdit* m_firstField = nullptr;
    QTimer* m_releaseTimer = nullptr; // ends the pressed look of + and -
};
