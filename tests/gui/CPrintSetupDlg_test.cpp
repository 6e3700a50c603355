// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The Print Setup dialog: the printers, their papers and the orientation it
// offers, and what OK and Cancel leave in the printer.
#include "view/CPrintSetupDlg.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<PrinterChoice> TwoPrinters()
{
    PrinterChoice plain;
    plain.name = QStringLiteral("plain");
    plain.location = QStringLiteral("Shack");
    PrinterChoice laser;
    laser.name = QStringLiteral("laser");
    laser.description = QStringLiteral("Laser in the office");
    laser.makeAndModel = QStringLiteral("Generic PCL Laser");
    laser.location = QStringLiteral("Office");
    laser.isDefault = true;
    laser.pageSizes = {QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter), QPageSize(QPageSize::A5)};
    laser.defaultPageSize = QPageSize(QPageSize::Letter);
    return {laser, plain};
}

QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

std::string Std(const QStringList& list) { return list.join(u'|').toStdString(); }

QComboBox* Combo(const QDialog& dlg, const char* name) { return dlg.findChild<QComboBox*>(name); }
QString Label(const QDialog& dlg, const char* name) { return dlg.findChild<QLabel*>(name)->text(); }

void PdfPrinter(QPrinter& printer, QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(size));
    printer.setPageOrientation(orientation);
}

// Only the printer, its paper and the orientation: nothing of a single job.
TEST(CPrintSetupDlg, OffersPrinterPaperAndOrientationAndNothingOfAJob)
{
    QPrinter printer;
    PdfPrinter(printer, QPageSize::A5, QPageLayout::Landscape);
    CPrintSetupDlg dlg(printer, TwoPrinters());
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Print Setup");
    EXPECT_TRUE(dlg.findChildren<QAbstractSpinBox*>().isEmpty()) << "no copies or page numbers";
    EXPECT_TRUE(dlg.findChildren<QLineEdit*>().isEmpty()) << "no page range or file name";
    EXPECT_TRUE(dlg.findChildren<QCheckBox*>().isEmpty()) << "no print-to-file or collate box";
    QStringList buttons;
    for (const QPushButton* button : dlg.findChildren<QPushButton*>())
        buttons << button->text().remove(u'&');
    buttons.sort();
    EXPECT_EQ(Std(buttons), "Cancel|OK");

    // The default printer first, with what the system says of it.
    EXPECT_EQ(Std(Items(Combo(dlg, "printerName"))), "Laser in the office (default)|plain");
    EXPECT_EQ(Label(dlg, "printerType").toStdString(), "Generic PCL Laser");
    EXPECT_EQ(Label(dlg, "printerWhere").toStdString(), "Office");
    // The printer's own papers; the paper in use stays chosen.
    QComboBox* paper = Combo(dlg, "paperSize");
    EXPECT_EQ(paper->count(), 3);
    EXPECT_TRUE(paper->currentData().value<QPageSize>().isEquivalentTo(QPageSize(QPageSize::A5)));
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("landscape")->isChecked());

    // Another printer: its details, and the common papers when it names none.
    Combo(dlg, "printerName")->setCurrentIndex(1);
    EXPECT_EQ(Label(dlg, "printerType").toStdString(), "-");
    EXPECT_EQ(Label(dlg, "printerWhere").toStdString(), "Shack");
    EXPECT_EQ(paper->count(), CPrintSetupDlg::CommonPageSizes().size());
    EXPECT_TRUE(paper->currentData().value<QPageSize>().isEquivalentTo(QPageSize(QPageSize::A5)));
    EXPECT_FALSE(dlg.findChild<QLabel*>("noPrinterNote"));
}

TEST(CPrintSetupDlg, APaperThePrinterLacksGivesWayToItsDefault)
{
    QPrinter printer;
    PdfPrinter(printer, QPageSize::Executive, QPageLayout::Portrait);
    CPrintSetupDlg dlg(printer, TwoPrinters());
    EXPECT_TRUE(Combo(dlg, "paperSize")->currentData().value<QPageSize>().isEquivalentTo(
        QPageSize(QPageSize::Letter)));
}

// OK puts paper and orientation into the printer; Cancel leaves it as it was.
TEST(CPrintSetupDlg, OkAppliesTheChoiceAndCancelDoesNot)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        QPrinter printer;
        PdfPrinter(printer, QPageSize::A4, QPageLayout::Portrait);
        CPrintSetupDlg dlg(printer, {});
        QComboBox* paper = Combo(dlg, "paperSize");
        paper->setCurrentIndex(paper->findText(QPageSize(QPageSize::Legal).name()));
        dlg.findChild<QRadioButton*>("landscape")->setChecked(true);
        if (ok)
            dlg.accept();
        else
            dlg.reject();
        const QPageLayout layout = printer.pageLayout();
        EXPECT_TRUE(layout.pageSize().isEquivalentTo(QPageSize(ok ? QPageSize::Legal : QPageSize::A4)));
        EXPECT_EQ(layout.orientation(), ok ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(dlg.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    }
}

// Without a printer the dialog says so plainly and still offers the paper
// and orientation that preview and PDF output use.
TEST(CPrintSetupDlg, WithoutAPrinterSaysSoAndKeepsPaperAndOrientation)
{
    QPrinter printer;
    PdfPrinter(printer, QPageSize::B5, QPageLayout::Portrait);
    CPrintSetupDlg dlg(printer, {});
    QComboBox* name = Combo(dlg, "printerName");
    EXPECT_FALSE(name->isEnabled());
    EXPECT_EQ(Std(Items(name)), "No printer is set up on this computer.");
    const QLabel* note = dlg.findChild<QLabel*>("noPrinterNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains("printer settings"));
    EXPECT_TRUE(Combo(dlg, "paperSize")->isEnabled());
    EXPECT_TRUE(Combo(dlg, "paperSize")->currentData().value<QPageSize>().isEquivalentTo(QPageSize(QPageSize::B5)));
}

} // namespace
