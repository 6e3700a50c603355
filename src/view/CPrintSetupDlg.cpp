// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/CPrintSetupDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const char* const kNoPrinter = "No printer is set up on this computer.";
const char* const kNoPrinterNote =
    "Printers are added in the system's printer settings. Until then, the paper "
    "and orientation chosen here serve Print Preview and printing to a PDF file.";

// Plain text, so a location or model holding '<' or '&' shows as written; mouse selection lets the
// value be copied.
QLabel* ValueLabel(QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// An invalid size never matches, so an invalid wanted or default paper gives -1. Sizes are
// compared by their dimensions, not by name.
int IndexOfPaper(const QComboBox& papers, const QPageSize& size)
{
    if (!size.isValid())
        return -1;
    for (int i = 0; i < papers.count(); ++i) {
        if (papers.itemData(i).value<QPageSize>().isEquivalentTo(size))
            return i;
    }
    return -1;
}

} // namespace

std::vector<PrinterChoice> SystemPrinters()
{
    std::vector<PrinterChoice> printers;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PrinterChoice choice;
        choice.name = info.printerName();
        choice.description = info.description();
        choice.location = info.location();
        choice.makeAndModel = info.makeAndModel();
        // Marked by name; stable_partition below then moves the one marked printer to the front.
        choice.isDefault = info.printerName() == defaultName;
        choice.pageSizes = info.supportedPageSizes();
        choice.defaultPageSize = info.defaultPageSize();
        printers.push_back(std::move(choice));
    }
    // Stable, so the other printers keep the system's order. The constructor falls back to index 0
    // when the printer object names none of them.
    std::stable_partition(printers.begin(), printers.end(), [](const PrinterChoice& p) { return p.isDefault; });
    return printers;
}

QList<QPageSize> CPrintSetupDlg::CommonPageSizes()
{
    // Order matters: A4 is the paper FillPapers chooses when no paper is wanted and there is no
    // printer default.
    return {QPageSize(QPageSize::A4),     QPageSize(QPageSize::A5),    QPageSize(QPageSize::A3),
            QPageSize(QPageSize::B5),     QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal),
            QPageSize(QPageSize::Executive)};
}

// m_printer is held by reference, so the QPrinter passed in must outlive the dialog. Only accept()
// writes to it.
CPrintSetupDlg::CPrintSetupDlg(QPrinter& printer, std::vector<PrinterChoice> printers, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_printer(printer)
    , m_printers(std::move(printers))
{
    setObjectName(QStringLiteral("printSetup"));
    setWindowTitle(QStringLiteral("Print Setup"));

    // Printer: its name, and what the system says of its type and place.
    auto* printerBox = new QGroupBox(QStringLiteral("Printer"), this);
    auto* printerForm = new QFormLayout(printerBox);
    m_name = new QComboBox(printerBox);
    m_name->setObjectName(QStringLiteral("printerName"));
    m_name->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_type = ValueLabel(printerBox, QStringLiteral("printerType"));
    m_where = ValueLabel(printerBox, QStringLiteral("printerWhere"));
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), printerBox);
    nameLabel->setBuddy(m_name);
    printerForm->addRow(nameLabel, m_name);
    printerForm->addRow(QStringLiteral("Type:"), m_type);
    printerForm->addRow(QStringLiteral("Where:"), m_where);

    // Paper and orientation side by side.
    auto* paperBox = new QGroupBox(QStringLiteral("Paper"), this);
    auto* paperForm = new QFormLayout(paperBox);
    m_paper = new QComboBox(paperBox);
    m_paper->setObjectName(QStringLiteral("paperSize"));
    auto* paperLabel = new QLabel(QStringLiteral("Si&ze:"), paperBox);
    paperLabel->setBuddy(m_paper);
    paperForm->addRow(paperLabel, m_paper);

    auto* orientationBox = new QGroupBox(QStringLiteral("Orientation"), this);
    auto* orientationLayout = new QVBoxLayout(orientationBox);
    m_portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientationBox);
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(QStringLiteral("L&andscape"), orientationBox);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    auto* lower = new QHBoxLayout;
    lower->addWidget(paperBox, 1);
    lower->addWidget(orientationBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintSetupDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(lower);

    // Read before anything is filled in: it gives the paper and the orientation that are chosen
    // first.
    const QPageLayout current = m_printer.pageLayout();
    if (m_printers.empty()) {
        // Nothing to choose from: say so plainly, and keep paper and
        // orientation, which preview and PDF output use all the same.
        m_name->addItem(QString::fromLatin1(kNoPrinter));
        // Disabled, so the focus goes to the paper list. With m_printers empty, ChosenPrinter
        // stays null for this message item.
        m_name->setEnabled(false);
        m_type->setText(QStringLiteral("-"));
        m_where->setText(QStringLiteral("-"));
        auto* note = new QLabel(QString::fromLatin1(kNoPrinterNote), this);
        note->setObjectName(QStringLiteral("noPrinterNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    } else {
        // Index 0 also stays chosen when the printer object holds a name that none of the listed
        // printers has.
        int chosen = 0; // the default printer comes first
        for (std::size_t i = 0; i < m_printers.size(); ++i) {
            const PrinterChoice& p = m_printers[i];
            QString text = p.description.isEmpty() ? p.name : p.description;
            if (p.isDefault)
                text += QStringLiteral(" (default)");
            // The shown text and the system name may differ. The name goes into the item data, and
            // ChosenPrinter finds the entry by index.
            m_name->addItem(text, p.name);
            if (p.name == m_printer.printerName())
                chosen = static_cast<int>(i);
        }
        // Set before the signal is connected below, so choosing the start printer does not call
        // FillPapers while the paper list is still empty.
        m_name->setCurrentIndex(chosen);
    }
    layout->addWidget(buttons);

    // With no printer, the "-" set above stays. Empty make or place also shows as "-", never as a
    // blank row.
    const auto showPrinter = [this] {
        const PrinterChoice* p = ChosenPrinter();
        if (!p)
            return;
        m_type->setText(p->makeAndModel.isEmpty() ? QStringLiteral("-") : p->makeAndModel);
        m_where->setText(p->location.isEmpty() ? QStringLiteral("-") : p->location);
    };
    connect(m_name, &QComboBox::currentIndexChanged, this, [this, showPrinter] {
        showPrinter();
        // The paper that is shown now is passed on, so switching printers keeps it if the new
        // printer has that size.
        FillPapers(m_paper->currentData().value<QPageSize>());
    });
    showPrinter();
    // The first fill asks for the printer object's own paper, not one from the list.
    FillPapers(current.pageSize());
    (current.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);

    // OK is the default button, so Enter accepts the dialog.
    if (auto* ok = buttons->button(QDialogButtonBox::Ok))
        ok->setDefault(true);
    (m_name->isEnabled() ? static_cast<QWidget*>(m_name) : m_paper)->setFocus();
}

const PrinterChoice* CPrintSetupDlg::ChosenPrinter() const
{
    const int index = m_name->currentIndex();
    // The index is -1 when the list is empty. The no-printer message item sits at index 0 with no
    // matching entry, so it gives null.
    if (m_printers.empty() || index < 0 || index >= static_cast<int>(m_printers.size()))
        return nullptr;
    return &m_printers[static_cast<std::size_t>(index)];
}

void CPrintSetupDlg::FillPapers(const QPageSize& wanted)
{
    const PrinterChoice* printer = ChosenPrinter();
    // A printer that names no papers is offered the common sizes, as is the case of no printer at
    // all.
    const QList<QPageSize> sizes =
        printer && !printer->pageSizes.isEmpty() ? printer->pageSizes : CommonPageSizes();
    m_paper->clear();
    for (const QPageSize& size : sizes)
        m_paper->addItem(size.name(), QVariant::fromValue(size));

    // The paper in use stays chosen where this printer has it; otherwise the
    // printer's own default paper, otherwise the first.
    int index = IndexOfPaper(*m_paper, wanted);
    // Only without a printer is a paper outside the list kept, placed first: for example a size
    // not among the common ones stays as it was.
    if (index < 0 && !printer && wanted.isValid()) {
        // Without a printer, any paper the printer object holds is kept.
        m_paper->insertItem(0, wanted.name(), QVariant::fromValue(wanted));
        index = 0;
    }
    // An invalid printer default gives -1 here as well, and the first paper is then chosen.
    if (index < 0 && printer)
        index = IndexOfPaper(*m_paper, printer->defaultPageSize);
    // std::max turns -1 into the first item: A4 in the common list, or the printer's first paper.
    m_paper->setCurrentIndex(std::max(index, 0));
}

void CPrintSetupDlg::accept()
{
    if (const PrinterChoice* chosen = ChosenPrinter()) {
        // An unchanged printer that writes no file is left alone, so settings it already has are
        // not reset.
        if (m_printer.printerName() != chosen->name || !m_printer.outputFileName().isEmpty()) {
            // A printer chosen here prints on paper, not into a file.
            m_printer.setOutputFileName(QString());
            m_printer.setPrinterName(chosen->name);
        }
    }
    const QPageSize paper = m_paper->currentData().value<QPageSize>();
    // Checked because currentData of an empty paper list gives an invalid size.
    if (paper.isValid())
        m_printer.setPageSize(paper);
    // The orientation is always written, even when it has not changed.
    m_printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QDialog::accept();
}
