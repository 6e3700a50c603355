// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Printing the log to PDF files (no printer needed) and reading the result
// back with poppler's pdftotext and pdfinfo; the preview window driven from
// inside its modal loop.
#include "framework/MessageBox.h"
#include "view/CPrintPreviewDlg.h"
#include "view/CPrintSetupDlg.h"
#include "view/LogPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPageSize>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- helpers ---------------------------------------------------------------

class MessageCapture {
public:
    // Installs a handler that records each message text and answers Ok, keeping the handler it
    // replaces; the destructor puts that one back, so messages are captured only while this object
    // lives.
    MessageCapture()
    {
        m_previous = SetMessageHandler([this](const QString& text, MessageButtons) {
            m_messages << text;
            return MessageAnswer::Ok;
        });
    }
    ~MessageCapture() { SetMessageHandler(m_previous); }
    const QStringList& Messages() const { return m_messages; }

private:
    QStringList m_messages;
    MessageHandler m_previous;
};

// Returns the tool's standard output decoded as UTF-8. After 120 seconds the tool is killed, a
// failure is recorded and an empty string is returned, so callers see no pages. A nonzero exit
// code records a failure with the error output but still returns the output.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page as pdftotext lays it out, without trailing blanks
// and blank lines at the end of the page.
std::vector<QStringList> PdfPages(const QString& pdf)
{
    // -layout keeps the columns of the page, and "-" sends the text to standard output; pages are
    // split at form feeds, and the text after the last form feed is dropped when it is blank.
    QStringList chunks = RunTool("pdftotext", {"-layout", pdf, "-"}).split(u'\f');
    if (!chunks.isEmpty() && chunks.last().trimmed().isEmpty())
        chunks.removeLast(); // after the last form feed
    std::vector<QStringList> pages;
    for (const QString& chunk : chunks) {
        // Trailing blanks and trailing empty lines are cut, so a page of "A" followed by two
        // blanks and two newlines becomes the single line "A", and a blank page becomes an empty
        // list.
        QStringList lines = chunk.split(u'\n');
        for (QString& line : lines) {
            while (line.endsWith(u' '))
                line.chop(1);
        }
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        pages.push_back(lines);
    }
    return pages;
}

std::map<QString, QString> PdfInfo(const QString& pdf)
{
    std::map<QString, QString> info;
    for (const QString& line : RunTool("pdfinfo", {pdf}).split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        if (colon > 0)
            info[line.left(colon)] = line.mid(colon + 1).trimmed();
    }
    return info;
}

int PdfPageCount(const QString& pdf)
{
    // operator[] of std::map yields an empty string for a missing key, which toInt turns into 0.
    return PdfInfo(pdf)["Pages"].toInt();
}

// A word and its box as pdftotext -bbox gives it; y grows downward, so a yMin near 0 is the top of
// the page.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Words of the first page with their boxes in PDF points.
std::vector<Word> PdfWords(const QString& pdf)
{
    // -bbox writes the words as HTML with their boxes, and -f 1 -l 1 limit the output to the first
    // page.
    const QString html = RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    // Captures the four coordinates in the order they appear in the tag, then the word's text; the
    // push below reorders them into the Word's fields.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

// Standard strings, so that failures print readable text.
std::vector<std::string> Std(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

std::vector<std::vector<std::string>> Std(const std::vector<QStringList>& pages)
{
    std::vector<std::vector<std::string>> out;
    for (const QStringList& page : pages)
        out.push_back(Std(page));
    return out;
}

QFont LogFont(int points = 10)
{
    return QFont(QStringLiteral("DejaVu Sans Mono"), points);
}

PrintSource Source(const std::string& text, const QString& title = QStringLiteral("Untitled"))
{
    return PrintSource{text, LogFont(), title};
}

std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(1000 + i).substr(1) + "\r\n";
    return text;
}

// A contest log: header lines, `contacts` QSO lines and the end marker.
std::string ContestLog(int contacts)
{
    std::string text = "START-OF-LOG: 3.0\r\nCONTEST: CQ-WW-CW\r\nCALLSIGN: N0CALL\r\n"
                       "CATEGORY-OPERATOR: SINGLE-OP\r\nCATEGORY-BAND: ALL\r\n"
                       "CATEGORY-MODE: CW\r\nCLAIMED-SCORE: 0\r\nNAME: Pat Example\r\n"
                       "CREATED-BY: Vorlisk 1.0\r\n";
    // For QSO i, the frequency is 7005 when i is odd and 14025 when it is even, the time is hour
    // (i / 60) % 24 and minute i % 60, and the call ends in i % 10; i = 61 gives 7005, 0101 and
    // DL1ABC.
    for (int i = 1; i <= contacts; ++i) {
        char line[96];
        std::snprintf(line, sizeof line,
                      "QSO: %5d CW 2024-11-30 %02d%02d N0CALL        599 14     DL%dABC        599 14\r\n",
                      i % 2 ? 7005 : 14025, (i / 60) % 24, i % 60, i % 10);
        text += line;
    }
    return text + "END-OF-LOG:\r\n";
}

// The first visible top-level widget with this object name, or null; a null result shows that the
// window is closed.
QWidget* VisibleTopLevel(const QString& objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Each test gets a fresh temporary folder, a 900 by 700 main window that the printer's dialogs
// take as parent and that the preview takes its size from, and a new printer object.
class LogPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_mainWindow.resize(900, 700);
        m_printer = std::make_unique<LogPrinter>(&m_mainWindow);
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Sends the printer's output to a PDF file on A4 portrait, so page counts and sizes do not
    // depend on the printer's defaults.
    static void ToPdf(QPrinter& printer, const QString& path)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
    }

    // Prints with the current printer sent to a PDF file.
    bool PrintToPdf(const PrintSource& source, const QString& path)
    {
        ToPdf(m_printer->Printer(), path);
        return m_printer->PrintDirect(source);
    }

    // Members are destroyed in reverse order: first the printer, while the main window it was
    // given still exists, then the message capture, which restores the handler, then the window
    // and the folder.
    QTemporaryDir m_dir;
    QWidget m_mainWindow;
    MessageCapture m_messages;
    std::unique_ptr<LogPrinter> m_printer;
};

// ---- printing ----------------------------------------------------------------

// The printout holds the log's lines and nothing else (no header, footer or
// page number), and the columns of a "QSO:" line stay where they are.
TEST_F(LogPrinterTest, PrintsTheLogAsItStandsWithNothingAdded)
{
    // The runs of blanks in this line set its columns; the test checks that they survive on paper.
    const QString qso =
        "QSO:  7005 CW 2024-01-06 1201 N0CALL        599 001    DL1ABC        599 017";
    const std::string log = "START-OF-LOG: 3.0\r\n"
                            "CALLSIGN: N0CALL\r\n"
                            "\r\n"
                            + qso.toStdString() + "\r\n"
                            "END-OF-LOG:\r\n";
    const QString pdf = Path("log.pdf");
    ASSERT_TRUE(PrintToPdf(Source(log), pdf));

    // pdftotext closes up runs of blanks, so compare the words of each line.
    const std::vector<QStringList> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    QStringList simplified;
    for (const QString& line : pages[0])
        simplified << line.simplified();
    EXPECT_EQ(Std(simplified), Std(QStringList{"START-OF-LOG: 3.0", "CALLSIGN: N0CALL", "",
                                               qso.simplified(), "END-OF-LOG:"}));

    // Each word of the QSO line starts at its character column.
    std::vector<Word> qsoWords;
    for (const Word& w : PdfWords(pdf)) {
        // Starts collecting at the word "QSO:" and then takes every word with the same top, which
        // is the rest of the same printed line.
        if (!qsoWords.empty() ? w.yMin == qsoWords.front().yMin : w.text == "QSO:")
            qsoWords.push_back(w);
    }
    const QStringList expectedWords = qso.split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(qsoWords.size(), static_cast<size_t>(expectedWords.size()));
    // "QSO:" is four characters wide, so a quarter of its width is one character's advance; for
    // example, a width of 24 points gives 6.
    const double advance = (qsoWords[0].xMax - qsoWords[0].xMin) / 4;
    qsizetype column = 0;
    for (const Word& w : qsoWords) {
        // Searching from the end of the previous word finds each word's column, for example "7005"
        // at 6, after "QSO:" and two blanks. Since the text starts at x = 0, its left edge should
        // be 6 advances in, within a quarter character.
        column = qso.indexOf(w.text, column);
        ASSERT_GE(column, 0) << w.text.toStdString();
        EXPECT_NEAR(w.xMin, column * advance, advance / 4) << w.text.toStdString();
        column += w.text.size();
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
    EXPECT_TRUE(m_mainWindow.isEnabled());
}

TEST_F(LogPrinterTest, BadBytesPrintAsReplacementCharacters)
{
    const QString pdf = Path("bad.pdf");
    // The explicit length carries the string past the NUL byte, where the constructor from a plain
    // char pointer would stop.
    ASSERT_TRUE(PrintToPdf(Source(std::string("CALL\xff\0END\r\n", 10)), pdf));
    const std::vector<QStringList> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 1);
    // The byte that is not valid UTF-8 shows as U+FFFD; only the start and the end of the line are
    // checked.
    EXPECT_TRUE(pages[0][0].startsWith(QStringLiteral("CALL\uFFFD"))) << pages[0][0].toStdString();
    EXPECT_TRUE(pages[0][0].endsWith(QStringLiteral("END"))) << pages[0][0].toStdString();
}

TEST_F(LogPrinterTest, EmptyLogPrintsOneBlankPage)
{
    const QString pdf = Path("empty.pdf");
    ASSERT_TRUE(PrintToPdf(Source(""), pdf));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    const std::vector<QStringList> pages = PdfPages(pdf);
    // After trimming, the blank page may give no chunk at all or an empty one.
    EXPECT_TRUE(pages.empty() || pages[0].isEmpty());
}

// A line of words wraps at the last blank that fits, an overlong word is cut
// at the width, and no character is lost. The cut word shows how many
// characters a printed line holds.
TEST_F(LogPrinterTest, LongLinesWrapAtBlanksAndLongWordsAreCut)
{
    QStringList words;
    // Word i is 1 + (i * 5) % 9 copies of a lowercase letter followed by i: i = 2 gives "cc2", and
    // i = 9 gives "j9".
    for (int i = 0; i < 120; ++i)
        words << QString(1 + (i * 5) % 9, QChar(u'a' + i % 26)) + QString::number(i);
    const QString wordLine = words.join(u' ');
    const QString longWord(300, u'X');
    const std::string log = (wordLine + "\r\n" + longWord + "\r\n").toStdString();

    const QString pdf = Path("wrap.pdf");
    ASSERT_TRUE(PrintToPdf(Source(log), pdf));
    const std::vector<QStringList> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList& lines = pages[0];

    QStringList wordLines;
    QStringList cutLines;
    for (const QString& line : lines)
        (line.startsWith(u'X') ? cutLines : wordLines) << line;

    ASSERT_GE(cutLines.size(), 3);
    // A full piece of the cut word fills the printed line, so its length is the number of
    // characters a line holds; every piece but the last has that length.
    const qsizetype perLine = cutLines[0].size();
    for (qsizetype i = 0; i + 1 < cutLines.size(); ++i)
        EXPECT_EQ(cutLines[i].size(), perLine);
    EXPECT_EQ(cutLines.join(QString()).toStdString(), longWord.toStdString());

    ASSERT_GE(wordLines.size(), 2);
    // Joined again, the wrapped lines give back every word in order.
    EXPECT_EQ(Std(wordLines.join(u' ').split(u' ', Qt::SkipEmptyParts)), Std(words));
    for (qsizetype i = 0; i < wordLines.size(); ++i) {
        EXPECT_LE(wordLines[i].size(), perLine);
        EXPECT_FALSE(wordLines[i].startsWith(u' '));
        if (i + 1 < wordLines.size()) {
            const QString nextWord = wordLines[i + 1].section(u' ', 0, 0);
            // Each line but the last is full: a blank plus the next line's first word would not
            // have fit on it.
            EXPECT_GT(wordLines[i].size() + 1 + nextWord.size(), perLine)
                << "line " << i << " broke early";
        }
    }
}

// Text starts at the paper's corner (a PDF page is printable to its edges) in
// the view's font at its real size, whether that is given in points or in
// screen pixels.
TEST_F(LogPrinterTest, FontKeepsItsSizeOnPaperFromTheTopLeftCorner)
{
    struct FontCase {
        const char* name;
        QFont font;
        double points;
    };
    QFont pixelFont(QStringLiteral("DejaVu Sans Mono"));
    pixelFont.setPixelSize(32);
    // A size in pixels is turned into points with 72 / dpi: 32 pixels at 96 dpi are 24 points.
    const double screenDpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const std::vector<FontCase> cases = {
        {"sized in points", LogFont(18), 18.0},
        {"sized in pixels", pixelFont, 32 * 72.0 / screenDpi},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = Path(QStringLiteral("font-%1.pdf").arg(c.name));
        ASSERT_TRUE(PrintToPdf(PrintSource{"HEIGHT\r\n", c.font, "Untitled"}, pdf));
        const std::vector<Word> words = PdfWords(pdf);
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].text, "HEIGHT");
        EXPECT_LT(words[0].xMin, 0.5);
        EXPECT_LT(words[0].yMin, 0.5);
        const double height = words[0].yMax - words[0].yMin;
        // The word's box covers ascent and descent, so its height lies between 0.9 and 1.5 times
        // the size in points.
        EXPECT_GT(height, 0.9 * c.points);
        EXPECT_LT(height, 1.5 * c.points);
        // Six fixed-pitch characters are about 0.6 em each.
        EXPECT_NEAR(words[0].xMax - words[0].xMin, 6 * 0.6 * c.points, 0.6 * c.points);
    }
}

// Every page but the last is full: it holds as many lines as fit its height
// and one more would not; no line is lost or printed twice.
TEST_F(LogPrinterTest, LongLogFillsPagesToTheBottom)
{
    const int lineCount = 200;
    const QString pdf = Path("long.pdf");
    ASSERT_TRUE(PrintToPdf(Source(NumberedLines(lineCount)), pdf));

    const std::vector<QStringList> pages = PdfPages(pdf);
    // 200 lines at 10 points take more than one A4 page.
    ASSERT_GE(pages.size(), 2u);
    // pdfinfo counts as many pages as pdftotext gives, so no blank page is added at the end.
    EXPECT_EQ(PdfPageCount(pdf), static_cast<int>(pages.size()));

    QStringList all;
    for (const QStringList& page : pages)
        all += page;
    QStringList expected;
    for (int i = 1; i <= lineCount; ++i)
        expected << QString::asprintf("line %03d", i);
    EXPECT_EQ(Std(all), Std(expected));

    // PdfWords reads the first page only, so these tops are those of the first page's lines.
    const std::vector<Word> words = PdfWords(pdf);
    std::vector<double> tops;
    for (const Word& w : words) {
        if (w.text == "line")
            tops.push_back(w.yMin);
    }
    ASSERT_EQ(tops.size(), static_cast<size_t>(pages[0].size()));
    // The line pitch is the step between the tops of the first two lines.
    const double pitch = tops[1] - tops[0];
    // The third blank-separated field of "595.276 x 841.89 pts (A4)" is the page height, here
    // 841.89.
    const double pageHeight = PdfInfo(pdf)["Page size"].section(u' ', 2, 2).toDouble();
    ASSERT_GT(pitch, 0);
    ASSERT_GT(pageHeight, 0);
    for (size_t p = 0; p + 1 < pages.size(); ++p)
        EXPECT_EQ(pages[p].size(), pages[0].size());
    // n lines fit the page and n + 1 would not, with half a point of slack: at a pitch of 12 and a
    // height of 841.89, 70 lines take 840 and 71 would take 852.
    EXPECT_LE(pages[0].size() * pitch, pageHeight + 0.5);
    EXPECT_GT((pages[0].size() + 1) * pitch, pageHeight - 0.5);
}

TEST_F(LogPrinterTest, JobIsNamedByTheTitleCutTo31Characters)
{
    struct TitleCase {
        QString title;
        QString jobName;
    };
    // The second title is cut after its 31st character, at "versi".
    const std::vector<TitleCase> cases = {
        {"Untitled", "Untitled"},
        {"cqww-cw-2024-N0CALL-final-version-3.log", "cqww-cw-2024-N0CALL-final-versi"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const QString pdf = Path("title.pdf");
        ASSERT_TRUE(PrintToPdf(Source("QSO\r\n", c.title), pdf));
        EXPECT_EQ(PdfInfo(pdf)["Title"], c.jobName);
    }
}

TEST_F(LogPrinterTest, JobThatCannotStartIsReported)
{
    // A printer name that no printer has: the job does not start, and one message says so.
    EXPECT_FALSE(m_printer->PrintDirectTo(Source("QSO\r\n"), "No Such Printer 4711"));
    EXPECT_EQ(Std(m_messages.Messages()), Std(QStringList{"Could not start print job."}));

    // Output into a folder that does not exist fails the same way, writes no file, and leaves the
    // main window enabled with no progress window open.
    const QString unwritable = Path("missing-folder/log.pdf");
    EXPECT_FALSE(PrintToPdf(Source("QSO\r\n"), unwritable));
    EXPECT_EQ(Std(m_messages.Messages()),
              Std(QStringList{"Could not start print job.", "Could not start print job."}));
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_TRUE(m_mainWindow.isEnabled());
    EXPECT_EQ(VisibleTopLevel("printProgress"), nullptr);
}

// While pages print, the main window is disabled and the progress window
// names the document, the output and the page; Cancel stops the job after
// the page being printed.
TEST_F(LogPrinterTest, ProgressWindowShowsTheJobAndCancelStopsAfterThePage)
{
    const QString pdf = Path("cancel.pdf");
    ToPdf(m_printer->Printer(), pdf);
    QStringList seen;
    // Runs as each page starts, while the job is under way. It records the progress window's
    // labels joined with |, and at page 2 it presses Cancel, so page 2 is the last page printed.
    // The ASSERT inside ends only this slot.
    QObject::connect(m_printer.get(), &LogPrinter::PageStarting, [&](int page) {
        QWidget* progress = VisibleTopLevel("printProgress");
        ASSERT_NE(progress, nullptr);
        EXPECT_FALSE(m_mainWindow.isEnabled());
        EXPECT_TRUE(progress->isEnabled());
        QStringList texts;
        for (const QLabel* label : progress->findChildren<QLabel*>())
            texts << label->text();
        seen << texts.join(u'|');
        if (page == 2)
            progress->findChild<QPushButton*>("cancelButton")->click();
    });

    EXPECT_FALSE(m_printer->PrintDirect(Source(NumberedLines(400), "contest.log")));

    ASSERT_EQ(seen.size(), 2);
    // The labels in order: the document's title, the printer's name, the output file with native
    // separators, and the page.
    EXPECT_EQ(seen[0].toStdString(), QStringLiteral("contest.log|Print to File (PDF)|to %1|Page 1")
                                         .arg(QDir::toNativeSeparators(pdf))
                                         .toStdString());
    EXPECT_TRUE(seen[1].endsWith("|Page 2"));
    EXPECT_TRUE(m_messages.Messages().isEmpty());
    EXPECT_TRUE(m_mainWindow.isEnabled());
    EXPECT_EQ(VisibleTopLevel("printProgress"), nullptr);
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

// The pages and copies chosen in the print dialog decide what comes out; the
// dialog always opens on all pages, whatever the job before chose.
TEST_F(LogPrinterTest, PrintDialogChoicesSelectThePages)
{
    // The full printout of these 200 lines is three pages, the reference for every choice below.
    const PrintSource source = Source(NumberedLines(200));
    const QString fullPdf = Path("full.pdf");
    ASSERT_TRUE(PrintToPdf(source, fullPdf));
    const std::vector<QStringList> full = PdfPages(fullPdf);
    ASSERT_EQ(full.size(), 3u);

    struct ChoiceCase {
        const char* name;
        std::function<void(QPrinter&)> choose;
        std::vector<size_t> pages; // from 0, into the full printout
    };
    const std::vector<ChoiceCase> cases = {
        {"page range",
         [](QPrinter& p) {
             p.setPrintRange(QPrinter::PageRange);
             p.setFromTo(2, 3);
         },
         {1, 2}},
        {"range past the end", [](QPrinter& p) {
             p.setPrintRange(QPrinter::PageRange);
             p.setFromTo(3, 9);
         },
         {2}},
        {"two collated copies", [](QPrinter& p) { p.setCopyCount(2); }, {0, 1, 2, 0, 1, 2}},
        {"two uncollated copies",
         [](QPrinter& p) {
             p.setCopyCount(2);
             p.setCollateCopies(false);
         },
         {0, 0, 1, 1, 2, 2}},
        {"last page first", [](QPrinter& p) { p.setPageOrder(QPrinter::LastPageFirst); },
         {2, 1, 0}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = Path(QStringLiteral("%1.pdf").arg(c.name));
        bool opened = false;
        // The dialog step checks the parent and that the range was reset to all pages. It then
        // sets copies, collation and order back to one collated copy, first page first, before
        // applying the case's own choice, since all cases share one printer object. Returning true
        // lets the job go ahead.
        m_printer->SetPrintDialogStep([&](QPrinter& printer, QWidget* parent) {
            opened = true;
            EXPECT_EQ(parent, &m_mainWindow);
            EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
            ToPdf(printer, pdf);
            printer.setCopyCount(1);
            printer.setCollateCopies(true);
            printer.setPageOrder(QPrinter::FirstPageFirst);
            c.choose(printer);
            return true;
        });
        ASSERT_TRUE(m_printer->Print(source));
        EXPECT_TRUE(opened);
        std::vector<QStringList> expected;
        for (const size_t p : c.pages)
            expected.push_back(full[p]);
        EXPECT_EQ(Std(PdfPages(pdf)), Std(expected));
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

// The real dialogs: Print offers a page range from 1 to 65535 but no
// selection; Print Setup is a dialog of its own (tested on its own) titled
// "Print Setup". Cancel prints nothing, says nothing and changes nothing.
TEST_F(LogPrinterTest, RealDialogsOfferTheRightChoicesAndCancelQuietly)
{
    const QString pdf = Path("never.pdf");
    ToPdf(m_printer->Printer(), pdf);
    using Option = QAbstractPrintDialog::PrintDialogOption;
    bool found = false;
    // Print waits inside the dialog's modal loop, and this zero-time timer fires there, finding
    // the dialog as the active modal widget; if none is found, found stays false and the check
    // below fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        found = true;
        EXPECT_EQ(dialog->windowTitle(), "Print");
        // Page range and print to file are offered; selection and current page are not.
        for (const auto& [option, on] : {std::pair{Option::PrintPageRange, true},
                                         {Option::PrintSelection, false},
                                         {Option::PrintCurrentPage, false},
                                         {Option::PrintToFile, true}})
            EXPECT_EQ(dialog->testOption(option), on) << int(option);
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), 65535);
        dialog->reject();
    });
    EXPECT_FALSE(m_printer->Print(Source("QSO\r\n")));
    EXPECT_TRUE(found);

    found = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CPrintSetupDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        found = true;
        EXPECT_EQ(dialog->windowTitle(), "Print Setup");
        // Landscape is chosen but Escape cancels, so the printer keeps portrait.
        dialog->findChild<QRadioButton*>("landscape")->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(m_printer->PrintSetup());
    EXPECT_TRUE(found);
    EXPECT_EQ(m_printer->Printer().pageLayout().orientation(), QPageLayout::Portrait);

    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

void WithPreview(LogPrinter& printer, const PrintSource& source, int& previewPages,
                 const std::function<void(CPrintPreviewDlg&)>& drive);

// The paper and orientation chosen with the real Print Setup dialog serve
// the later print jobs and the preview.
TEST_F(LogPrinterTest, PrintSetupChoiceIsKeptForLaterJobs)
{
    ToPdf(m_printer->Printer(), Path("unused.pdf"));
    // Picks A5 by its Qt page-size name and landscape in the real Print Setup dialog, then accepts
    // it with Return.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CPrintSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* paper = dialog->findChild<QComboBox*>("paperSize");
        paper->setCurrentIndex(paper->findText(QPageSize(QPageSize::A5).name()));
        dialog->findChild<QRadioButton*>("landscape")->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ASSERT_TRUE(m_printer->PrintSetup());

    const QString pdf = Path("setup.pdf");
    m_printer->Printer().setOutputFileName(pdf);
    ASSERT_TRUE(m_printer->PrintDirect(Source("QSO\r\n")));
    const QStringList size = PdfInfo(pdf)["Page size"].split(u' ');
    ASSERT_GE(size.size(), 3);
    // A5 landscape is 210 by 148 millimetres, or 595.3 by 419.5 points; the page size reads "width
    // x height pts", so the width and height are fields 0 and 2.
    EXPECT_NEAR(size[0].toDouble(), 595.3, 1.0); // A5 across
    EXPECT_NEAR(size[2].toDouble(), 419.5, 1.0);

    int previewPages = 1;
    WithPreview(*m_printer, Source("QSO\r\n"), previewPages, [](CPrintPreviewDlg& dlg) {
        EXPECT_EQ(dlg.PageCount(), 1);
    });
    // The log laid out for the current printer has the same landscape A5 proportions.
    const std::optional<PrintedLog> log = PrintedLog::Make(Source("QSO\r\n"), m_printer->Printer());
    ASSERT_TRUE(log.has_value());
    EXPECT_NEAR(log->PaperSize().width() / log->PaperSize().height(), 210.0 / 148.0, 0.01);
}

// ---- preview -------------------------------------------------------------

QStringList ButtonTexts(const QWidget* dialog)
{
    QStringList texts;
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

// On no match it records a failure and returns a static unused button, so the caller's click goes
// nowhere instead of through a null pointer.
QPushButton* Button(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    static QPushButton none;
    return &none;
}

// Runs `drive` on the preview once it is up, then closes it with Esc.
void WithPreview(LogPrinter& printer, const PrintSource& source, int& previewPages,
                 const std::function<void(CPrintPreviewDlg&)>& drive)
{
    bool driven = false;
    // Preview blocks in its modal loop, and this zero-time timer fires inside it. If the dialog is
    // still open after drive, Escape closes it, with reject as the last resort, so Preview returns
    // either way.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CPrintPreviewDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        driven = true;
        // Keys reach the active window; let the window system make it so.
        dialog->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), dialog);
        drive(*dialog);
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
        if (dialog->isVisible())
            dialog->reject();
    });
    printer.Preview(source, previewPages);
    EXPECT_TRUE(driven);
}

TEST_F(LogPrinterTest, PreviewShowsTheSettingsPagesAndTheToggleChangesIt)
{
    struct PagesCase {
        int setting;
        int shown;
    };
    // A setting of 2 shows two pages, and any other value (0, 1, 7 or -1) shows one. The toggle
    // shows the other count and writes it back through previewPages, where it stays after the
    // preview closes.
    for (const PagesCase c : std::vector<PagesCase>{{0, 1}, {1, 1}, {2, 2}, {7, 1}, {-1, 1}}) {
        SCOPED_TRACE(c.setting);
        int previewPages = c.setting;
        ToPdf(m_printer->Printer(), Path("unused.pdf"));
        WithPreview(*m_printer, Source(NumberedLines(200)), previewPages, [&](CPrintPreviewDlg& dlg) {
            EXPECT_EQ(Std(ButtonTexts(&dlg)),
                      Std(QStringList{"&Print...", "&Next Page", "Pre&v Page",
                                   c.shown == 2 ? "&One Page" : "&Two Page", "Zoom &In",
                                   "Zoom &Out", "&Close"}));
            EXPECT_EQ(dlg.PagesShown(), c.shown);
            EXPECT_EQ(dlg.size(), m_mainWindow.size());

            QPushButton* toggle = Button(&dlg, c.shown == 2 ? "&One Page" : "&Two Page");
            toggle->click();
            EXPECT_EQ(dlg.PagesShown(), 3 - c.shown);
            EXPECT_EQ(previewPages, 3 - c.shown);
            EXPECT_EQ(toggle->text(), c.shown == 2 ? "&Two Page" : "&One Page");
        });
        EXPECT_EQ(previewPages, 3 - c.shown);
    }
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

TEST_F(LogPrinterTest, PreviewPagesAndZoomStopAtTheirEnds)
{
    int previewPages = 1;
    ToPdf(m_printer->Printer(), Path("unused.pdf"));
    WithPreview(*m_printer, Source(ContestLog(190), "contest.log"), previewPages,
                [&](CPrintPreviewDlg& dlg) {
        QPushButton* next = Button(&dlg, "&Next Page");
        QPushButton* prev = Button(&dlg, "Pre&v Page");
        QPushButton* zoomIn = Button(&dlg, "Zoom &In");
        QPushButton* zoomOut = Button(&dlg, "Zoom &Out");
        ASSERT_EQ(dlg.PageCount(), 3);
        EXPECT_EQ(dlg.CurrentPage(), 1);
        EXPECT_FALSE(prev->isEnabled());
        EXPECT_TRUE(next->isEnabled());

        QTest::keyClick(&dlg, Qt::Key_PageDown);
        QTest::keyClick(&dlg, Qt::Key_PageDown);
        QTest::keyClick(&dlg, Qt::Key_PageDown); // past the end: stays
        EXPECT_EQ(dlg.CurrentPage(), 3);
        EXPECT_FALSE(next->isEnabled());
        EXPECT_TRUE(prev->isEnabled());
        QTest::keyClick(&dlg, Qt::Key_PageUp);
        EXPECT_EQ(dlg.CurrentPage(), 2);

        // Two pages side by side: the last view shows pages 2 and 3.
        Button(&dlg, "&Two Page")->click();
        EXPECT_EQ(dlg.CurrentPage(), 2);
        EXPECT_FALSE(next->isEnabled());
        prev->click();
        EXPECT_EQ(dlg.CurrentPage(), 1);
        EXPECT_FALSE(prev->isEnabled());
        EXPECT_TRUE(next->isEnabled());
        EXPECT_EQ(dlg.findChild<QLabel*>("pageStatus")->text(), "Pages 1-2");

        EXPECT_FALSE(zoomOut->isEnabled());
        // One click more than the top level shows that zoom stops there; as many clicks out return
        // it to level 0.
        for (int i = 0; i < CPrintPreviewDlg::MaxZoomLevel + 1; ++i)
            zoomIn->click();
        EXPECT_EQ(dlg.ZoomLevel(), CPrintPreviewDlg::MaxZoomLevel);
        EXPECT_FALSE(zoomIn->isEnabled());
        EXPECT_TRUE(zoomOut->isEnabled());
        for (int i = 0; i < CPrintPreviewDlg::MaxZoomLevel; ++i)
            zoomOut->click();
        EXPECT_EQ(dlg.ZoomLevel(), 0);
        EXPECT_FALSE(zoomOut->isEnabled());

        // A picture of the window for the documentation, when asked for.
        const QByteArray image = qgetenv("VORLISK_PREVIEW_IMAGE");
        if (!image.isEmpty()) {
            QApplication::processEvents();
            EXPECT_TRUE(dlg.grab().save(QString::fromLocal8Bit(image)));
        }

        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg.isVisible());
    });
    EXPECT_FALSE(VisibleTopLevel("printPreview"));
}

// At the fitting zoom, one page or two side by side are shown whole, with no
// scroll bar, whatever the window's shape; zoomed in, scroll bars reach the rest.
TEST_F(LogPrinterTest, PreviewFitsWholePagesWithoutScrollBars)
{
    int previewPages = 2;
    ToPdf(m_printer->Printer(), Path("unused.pdf"));
    WithPreview(*m_printer, Source(ContestLog(190), "contest.log"), previewPages, [&](CPrintPreviewDlg& dlg) {
        auto* scroll = dlg.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        // Window sizes of different shapes, wide and tall, are tried in two-page view and then in
        // one-page view.
        const QSize sizes[] = {{640, 480}, {800, 600}, {1024, 768}, {1000, 400}, {500, 900},
                               {1280, 800}, {777, 555}, {901, 613}};
        for (const int pages : {2, 1}) {
            if (dlg.PagesShown() != pages)
                Button(&dlg, pages == 2 ? "&Two Page" : "&One Page")->click();
            for (const QSize& size : sizes) {
                SCOPED_TRACE(std::to_string(pages) + " pages in " + std::to_string(size.width()) + "x" +
                             std::to_string(size.height()));
                dlg.resize(size);
                QApplication::processEvents();
                EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
                EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
                // The pages' widget is exactly the size of the visible area, so the pages fit with
                // nothing to scroll.
                EXPECT_EQ(scroll->widget()->size(), scroll->viewport()->size());
            }
        }
        Button(&dlg, "Zoom &In")->click();
        QApplication::processEvents();
        EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible());
        Button(&dlg, "Zoom &Out")->click();
        QApplication::processEvents();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    });
}

// "&Print..." closes the preview and runs Print with its dialog; the preview
// showed as many pages as the printout has.
TEST_F(LogPrinterTest, PrintButtonClosesThePreviewAndPrints)
{
    const QString pdf = Path("from-preview.pdf");
    bool previewClosed = false;
    // The dialog step records whether the preview was already closed when Print's dialog came up,
    // and sends the job to its own PDF.
    m_printer->SetPrintDialogStep([&](QPrinter& printer, QWidget*) {
        previewClosed = VisibleTopLevel("printPreview") == nullptr;
        ToPdf(printer, pdf);
        return true;
    });
    int previewPages = 2;
    int previewPageCount = 0;
    ToPdf(m_printer->Printer(), Path("unused.pdf"));
    WithPreview(*m_printer, Source(NumberedLines(200)), previewPages, [&](CPrintPreviewDlg& dlg) {
        previewPageCount = dlg.PageCount();
        Button(&dlg, "&Print...")->click();
    });
    EXPECT_TRUE(previewClosed);
    EXPECT_EQ(previewPages, 2);
    EXPECT_EQ(PdfPageCount(pdf), previewPageCount);
    EXPECT_TRUE(m_messages.Messages().isEmpty());
}

} // namespace
