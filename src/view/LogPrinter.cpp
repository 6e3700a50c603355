// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/LogPrinter.h"

#include "framework/MessageBox.h"
#include "view/CPrintPreviewDlg.h"
#include "view/CPrintSetupDlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

const char* const kCouldNotStart = "Could not start print job.";
const char* const kCommandFailed = "Command failed.";
const char* const kPrintingFailed = "The log could not be printed completely.";
// JobName cuts document titles to this many UTF-16 units.
constexpr int kMaxJobNameLength = 31;
// The Print dialog's page range may reach this far, because the page count is not known until the
// log is laid out.
constexpr int kLastChoosablePage = 65535;

// Every job draws from the paper's corner over the whole printable area.
void PreparePrinter(QPrinter& printer)
{
    // With full page on, the painter's origin is the paper's corner. PrintedLog::Make works out
    // the reachable area itself from the printer's minimum margins.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QString PrinterLabel(const QPrinter& printer)
{
    // With no printer name the job goes to a file, and the label says PDF.
    if (printer.printerName().isEmpty())
        return QStringLiteral("Print to File (PDF)");
    const QPrinterInfo info(printer);
    if (!info.isNull() && !info.description().isEmpty())
        return info.description();
    return printer.printerName();
}

QString WhereLabel(const QPrinter& printer)
{
    // A file name, where there is one, comes before the printer name.
    if (!printer.outputFileName().isEmpty())
        return QStringLiteral("to %1").arg(QDir::toNativeSeparators(printer.outputFileName()));
    return QStringLiteral("on %1").arg(printer.printerName());
}

// Pages of the job in printing order, repeated for the copies the printing
// system does not make by itself.
std::vector<int> PagesToPrint(const QPrinter& printer, int pageCount, bool onlyChosenPages)
{
    const QPageRanges ranges = printer.pageRanges();
    // Chosen ranges count only on the Print dialog path and only when a page range was picked. An
    // empty set of ranges means every page.
    const bool useRanges =
        onlyChosenPages && printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    std::vector<int> pages;
    for (int page = 1; page <= pageCount; ++page) {
        // Pages count from 1. Ranges past pageCount pick nothing, so a range of 5-9 on a 3-page
        // log leaves the list empty.
        if (!useRanges || ranges.contains(page))
            pages.push_back(page);
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());

    // When the printing system makes the copies itself, each page goes out once. Otherwise
    // copyCount is taken as at least 1.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    if (copies == 1)
        return pages;
    std::vector<int> sequence;
    // With three pages and two copies, collated gives 1 2 3 1 2 3 and uncollated gives 1 1 2 2 3
    // 3.
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            sequence.insert(sequence.end(), pages.begin(), pages.end());
    } else {
        for (const int page : pages)
            sequence.insert(sequence.end(), static_cast<size_t>(copies), page);
    }
    return sequence;
}

// The small window shown while a job prints. It is a window of its own, not
// a child of the main window, so that it stays usable while the main window
// is disabled. Cancel (or closing it) asks the job to stop after the page
// being printed; the window stays until the job has ended.
class PrintProgressDlg : public QDialog {
public:
    PrintProgressDlg(const QString& document, const QString& printer, const QString& where,
                     QWidget* mainWindow)
        : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("printProgress"));
        setWindowTitle(QStringLiteral("Printing"));

        auto* layout = new QVBoxLayout(this);
        for (const QString& text : {document, printer, where}) {
            auto* label = new QLabel(text, this);
            // Plain text, so a document title that looks like markup shows as written.
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignHCenter);
            layout->addWidget(label);
        }
        m_page = new QLabel(this);
        m_page->setObjectName(QStringLiteral("pageLabel"));
        m_page->setAlignment(Qt::AlignHCenter);
        layout->addWidget(m_page);

        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("cancelButton"));
        connect(cancel, &QPushButton::clicked, this, &PrintProgressDlg::reject);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel);
        buttons->addStretch();
        layout->addLayout(buttons);
        setMinimumWidth(fontMetrics().averageCharWidth() * 36);

        // Centred over a visible main window and made transient for its top-level window, so it
        // stays with it.
        if (mainWindow && mainWindow->isVisible()) {
            adjustSize();
            move(mainWindow->frameGeometry().center() - rect().center());
            // winId() creates the native window; without it windowHandle() would be null.
            winId();
            if (windowHandle() && mainWindow->window()->windowHandle())
                windowHandle()->setTransientParent(mainWindow->window()->windowHandle());
        }
    }

    void ShowPage(int page) { m_page->setText(QStringLiteral("Page %1").arg(page)); }
    bool Cancelled() const { return m_cancelled; }

    // The dialog is not closed here, only flagged. RunJob checks the flag after each page and
    // hides the window when the job ends.
    void reject() override { m_cancelled = true; }

private:
    QLabel* m_page = nullptr;
    bool m_cancelled = false;
};

// Disables the main window for the life of a job and restores its state.
class MainWindowDisabler {
public:
    explicit MainWindowDisabler(QWidget* window) : m_window(window)
    {
        if (m_window) {
            // The earlier state is kept, so a window that was already disabled stays disabled
            // afterwards.
            m_wasEnabled = m_window->isEnabled();
            m_window->setEnabled(false);
        }
    }
    ~MainWindowDisabler()
    {
        if (m_window)
            m_window->setEnabled(m_wasEnabled);
    }
    MainWindowDisabler(const MainWindowDisabler&) = delete;
    MainWindowDisabler& operator=(const MainWindowDisabler&) = delete;

private:
    // QPointer turns null if the main window is destroyed during the job, and the destructor then
    // leaves it alone.
    QPointer<QWidget> m_window;
    bool m_wasEnabled = true;
};

} // namespace

// ---------------------------------------------------------------------------

QFont PrintedLog::PointSizedFont(const QFont& screenFont)
{
    QFont font(screenFont);
    if (font.pointSizeF() > 0)
        return font;
    // A font sized in pixels has no point size. It is converted at the primary screen's logical
    // DPI (96 with no screen): 16 px at 96 dpi gives 12 pt, so print matches the screen's size.
    // With no usable size, 10 pt is used.
    qreal dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    const int pixels = font.pixelSize();
    font.setPointSizeF(pixels > 0 && dpi > 0 ? pixels * 72.0 / dpi : 10.0);
    return font;
}

std::optional<PrintedLog> PrintedLog::Make(const PrintSource& source, const QPrinter& printer)
{
    PrintedLog log;
    log.m_resolution = printer.resolution();
    const QPageLayout pageLayout = printer.pageLayout();
    if (log.m_resolution <= 0 || !pageLayout.isValid())
        return std::nullopt;

    // The printable area is the paper less what the printer cannot reach.
    QPageLayout printable = pageLayout;
    // StandardMode with the minimum margins yields the part of the paper the printer can reach, in
    // device pixels at the printer's resolution. m_paper keeps the whole sheet.
    printable.setMode(QPageLayout::StandardMode);
    printable.setMargins(pageLayout.minimumMargins());
    log.m_paper = QSizeF(pageLayout.fullRectPixels(log.m_resolution).size());
    log.m_area = QRectF(printable.paintRectPixels(log.m_resolution));
    if (log.m_area.isEmpty())
        return std::nullopt;

    log.m_font = PointSizedFont(source.font);
    const QFontMetricsF metrics(log.m_font, &printer);
    // A negative leading is ignored, so lines never come closer than the font's height.
    log.m_lineHeight = metrics.height() + std::max<qreal>(0, metrics.leading());
    log.m_ascent = metrics.ascent();
    // Written as !(x > 0) so that a NaN height is refused too.
    if (!(log.m_lineHeight > 0))
        return std::nullopt;

    // The text is laid out for the area's width and height and the line height, measured with the
    // printer's metrics. Copies of a PrintedLog share the same layout.
    log.m_layout = std::make_shared<const PageLayout>(
        source.text, log.m_area.width(), log.m_area.height(), log.m_lineHeight,
        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    log.m_title = source.documentTitle;
    return log;
}

void PrintedLog::PaintPage(QPainter& painter, int index, const QFont& font) const
{
    // PaintPage takes 0-based indices; one outside the layout draws nothing.
    if (index < 0 || index >= PageCount())
        return;
    // save and restore leave the caller's font and pen as they were.
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The first baseline sits one ascent below the area's top. Each line, empty or not, moves it
    // down by m_lineHeight.
    qreal baseline = m_area.top() + m_ascent;
    for (const QString& line : m_layout->Page(index)) {
        if (!line.isEmpty())
            painter.drawText(QPointF(m_area.left(), baseline), line);
        baseline += m_lineHeight;
    }
    painter.restore();
}

// ---------------------------------------------------------------------------

// The printer has no QObject parent: whoever creates it owns it, and it only
// watches the main window, which may go first.
LogPrinter::LogPrinter(QWidget* mainWindow)
    : QObject(nullptr), m_mainWindow(mainWindow)
{
    // The printer is made when first needed: making one loads the system's
    // print support and asks it for the default printer, a sizeable part of
    // the program's start-up.
}

LogPrinter::~LogPrinter() = default;

QPrinter& LogPrinter::Printer()
{
    if (!m_printer) {
        // HighResolution gives the printer's own resolution, so the layout works in device pixels.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        PreparePrinter(*m_printer);
    }
    return *m_printer;
}

void LogPrinter::SetPrintDialogStep(DialogStep step)
{
    // An empty step makes Print fall back to RunPrintDialog.
    m_printDialogStep = std::move(step);
}


QString LogPrinter::JobName(const QString& documentTitle)
{
    // Cut to 31 UTF-16 units, one fewer if the cut would split a surrogate pair. For a 40-unit
    // title with a pair at indices 30 and 31, length 31 ends on the high surrogate, so 30 units
    // remain.
    qsizetype length = std::min<qsizetype>(documentTitle.size(), kMaxJobNameLength);
    if (length < documentTitle.size() && length > 0 && documentTitle.at(length - 1).isHighSurrogate())
        --length;
    return documentTitle.left(length);
}

bool LogPrinter::RunPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, kLastChoosablePage);
    return dialog.exec() == QDialog::Accepted;
}

bool LogPrinter::RunSetupDialog(QPrinter& printer, QWidget* parent)
{
    CPrintSetupDlg dialog(printer, SystemPrinters(), parent);
    return dialog.exec() == QDialog::Accepted;
}

bool LogPrinter::Print(const PrintSource& source)
{
    if (m_busy)
        return false;
    // Every Print dialog starts from all pages, whatever the last job chose.
    Printer().setPrintRange(QPrinter::AllPages);
    Printer().setPageRanges(QPageRanges());
    Printer().setDocName(JobName(source.documentTitle));

    // A step set from outside takes the dialog's place. It gets the shared printer and the main
    // window, and false ends Print without a job.
    const DialogStep& step = m_printDialogStep ? m_printDialogStep : DialogStep(RunPrintDialog);
    if (!step(Printer(), m_mainWindow))
        return false;
    return RunJob(Printer(), source, true);
}

bool LogPrinter::PrintDirect(const PrintSource& source)
{
    // Prints every page with the printer's current settings and no dialog.
    return RunJob(Printer(), source, false);
}

bool LogPrinter::PrintDirectTo(const PrintSource& source, const QString& printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (printerName.isEmpty() || info.isNull()) {
        ShowMessageBox(QString::fromLatin1(kCouldNotStart));
        return false;
    }
    // A printer for this one job, so the shared printer's settings stay as they were.
    QPrinter printer(info, QPrinter::HighResolution);
    return RunJob(printer, source, false);
}

bool LogPrinter::PrintSetup()
{
    if (m_busy)
        return false;
    const bool accepted = RunSetupDialog(Printer(), m_mainWindow);
    // Applied again whether the dialog was accepted or not, so the next job still draws from the
    // paper's corner with zero margins.
    PreparePrinter(Printer());
    return accepted;
}

bool LogPrinter::RunJob(QPrinter& printer, const PrintSource& source, bool onlyChosenPages)
{
    if (m_busy)
        return false;
    m_busy = true;
    // Clears m_busy on every return below.
    struct BusyReset {
        bool& busy;
        ~BusyReset() { busy = false; }
    } busyReset{m_busy};

    PreparePrinter(printer);
    printer.setDocName(JobName(source.documentTitle));
    printer.setCreator(QStringLiteral("Vorlisk"));

    const std::optional<PrintedLog> log = PrintedLog::Make(source, printer);
    // Make gives nothing when the printer reports no resolution, an invalid layout, an empty area
    // or a line height that is not positive.
    if (!log || !printer.isValid()) {
        ShowMessageBox(QString::fromLatin1(kCouldNotStart));
        return false;
    }
    const std::vector<int> pages = PagesToPrint(printer, log->PageCount(), onlyChosenPages);
    if (pages.empty())
        return true; // the chosen pages lie past the end of the log

    MainWindowDisabler disabler(m_mainWindow);
    PrintProgressDlg progress(printer.docName(), PrinterLabel(printer), WhereLabel(printer),
                              m_mainWindow);
    progress.show();
    // Lets the progress window appear before the first page is drawn.
    QCoreApplication::processEvents();

    QPainter painter;
    if (!painter.begin(&printer)) {
        progress.hide();
        ShowMessageBox(QString::fromLatin1(kCouldNotStart));
        return false;
    }

    bool cancelled = false;
    bool failed = false;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Each page after the first starts with newPage(). A refusal ends the job as failed.
        if (i > 0 && !printer.newPage()) {
            failed = true;
            break;
        }
        progress.ShowPage(pages[i]);
        emit PageStarting(pages[i]);
        // Event processing before and after each page is what lets Cancel be clicked. pages[i] - 1
        // because PaintPage counts from 0.
        QCoreApplication::processEvents();
        log->PaintPage(painter, pages[i] - 1, log->Font());
        QCoreApplication::processEvents();
        if (progress.Cancelled()) {
            // A Cancel during the last page does not count: every page is already drawn, so the
            // job is neither aborted nor reported as failed.
            cancelled = i + 1 < pages.size();
            break;
        }
    }
    if (cancelled || failed)
        printer.abort();
    // After an abort, end() failing is expected and not reported. In any other case it marks the
    // job as failed.
    if (!painter.end())
        failed = !cancelled;
    progress.hide();

    if (failed)
        ShowMessageBox(QString::fromLatin1(kPrintingFailed));
    return !cancelled && !failed;
}

void LogPrinter::Preview(const PrintSource& source, int& previewPages)
{
    if (m_busy)
        return;
    PreparePrinter(Printer());
    const std::optional<PrintedLog> log = PrintedLog::Make(source, Printer());
    if (!log) {
        ShowMessageBox(QString::fromLatin1(kCommandFailed));
        return;
    }

    // Any count other than 2 opens the preview with one page. The connection writes each change
    // back through the caller's reference.
    CPrintPreviewDlg dialog(*log, previewPages == 2 ? 2 : 1, m_mainWindow);
    connect(&dialog, &CPrintPreviewDlg::PagesShownChanged, this,
            [&previewPages](int pages) { previewPages = pages; });
    // A print request from the preview goes through the regular Print dialog with the same source.
    if (dialog.exec() == CPrintPreviewDlg::PrintRequested)
        Print(source);
}
