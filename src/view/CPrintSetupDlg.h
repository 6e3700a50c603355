// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Print Setup dialog: which printer later jobs go to, its paper and the
// orientation, with OK and Cancel. Nothing of a single job (pages, copies,
// printing to a file) is chosen here. OK puts the choice into the printer
// that printing and preview use; Cancel leaves it as it was.

#include <QDialog>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <vector>

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

// A printer as the dialog offers it.
struct PrinterChoice {
    QString name;          // the system's name for it, given to the printer on OK
    QString description;   // what the list shows; the name when empty
    QString location;
    QString makeAndModel;
    bool isDefault = false;
    QList<QPageSize> pageSizes; // its papers; empty: the common paper sizes
    QPageSize defaultPageSize;  // may be invalid
};

// The printers the system knows, the default one first.
std::vector<PrinterChoice> SystemPrinters();

class CPrintSetupDlg : public QDialog {
    Q_OBJECT
public:
    CPrintSetupDlg(QPrinter& printer, std::vector<PrinterChoice> printers, QWidget* parent = nullptr);

    // OK: the chosen printer, paper and orientation go into the printer.
    void accept() override;

    // The papers offered when the printer names none (or there is no printer).
    static QList<QPageSize> CommonPageSizes();

private:
    void FillPapers(const QPageSize& wanted);
    const PrinterChoice* ChosenPrinter() const;

    QPrinter& m_printer;
    std::vector<PrinterChoice> m_printers;
    QComboBox* m_name = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_where = nullptr;
    QComboBox* m_paper = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
};
