// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Moving text inside the program keeps every byte: cut and paste, copy and
// paste, dragging inside the view, dropping from another view and pasting the
// primary selection, checked in the saved file and after undo. Text from
// other programs comes in with CR LF line ends; what is no text or does not
// fit is refused whole.
#include "document/CVorliskDoc.h"
#include "log/LogLimits.h"
#include "view/CVorliskView.h"
#include "view/LogClipboardData.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

using namespace std::string_literals;
using Sci = QsciScintillaBase;

namespace {

// The view with what a real window would do by itself made reachable: the
// data a drag out of the view carries, the primary selection the editor
// claims on every selection change, and a drop onto its own selection.
class MovingView : public CVorliskView {
public:
    using CVorliskView::DropBytes;

    std::unique_ptr<QMimeData> DragData() const { return std::unique_ptr<QMimeData>(toMimeData({}, false)); }
    void ClaimPrimary() { s_primary = DragData(); }
    static void SetPrimary(std::unique_ptr<QMimeData> data) { s_primary = std::move(data); }

protected:
    const QMimeData* PrimarySelection() const override { return s_primary.get(); }

private:
    static inline std::unique_ptr<QMimeData> s_primary;
};

class ByteMovesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (MovingView* v : {&view, &other}) {
            v->resize(600, 400);
            v->show();
        }
        view.setFocus();
        doc.SetView(&view);
        QApplication::processEvents();
    }

    std::string Text() const { return std::string(view.Text()); }

    void Select(MovingView& v, std::size_t from, std::size_t to)
    {
        v.SendScintilla(Sci::SCI_SETSEL, from, static_cast<long>(to));
    }
    void CaretTo(std::size_t position) { view.SendScintilla(Sci::SCI_SETEMPTYSELECTION, position); }

    // The point on screen of a text position, inside its line.
    QPoint PointOf(std::size_t position)
    {
        const long x = view.SendScintilla(Sci::SCI_POINTXFROMPOSITION, 0, static_cast<long>(position));
        const long y = view.SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0, static_cast<long>(position));
        const long height = view.SendScintilla(Sci::SCI_TEXTHEIGHT, 0);
        return {static_cast<int>(x), static_cast<int>(y + height / 2)};
    }

    // Drops `data` at `position` as a drag from somewhere else (another
    // running program) would; true when the view took it.
    bool DropFromOutside(const QMimeData& data, std::size_t position, Qt::DropAction action = Qt::CopyAction)
    {
        // The drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(PointOf(position), action, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QDropEvent drop(PointOf(position), action, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setDropAction(action);
        QApplication::sendEvent(view.viewport(), &drop);
        return drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
    }

    // The file the log is saved to, byte for byte.
    std::string Saved()
    {
        const std::string path = folder.filePath(QStringLiteral("saved.log")).toStdString();
        EXPECT_TRUE(doc.OnSaveDocument(path).Ok());
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void UndoAll()
    {
        for (int i = 0; i < 10 && view.CanUndo(); ++i)
            view.Undo();
    }

    static void SetClipboard(QMimeData* data) { QApplication::clipboard()->setMimeData(data); }

    QTemporaryDir folder;
    MovingView view;
    MovingView other; // a second view, as another running program would have
    CVorliskDoc doc;
};

// A log holding a piece of awkward bytes between a start and an end.
struct Sample {
    const char* name;
    std::string before;
    std::string piece;
    std::string after;
    std::string Whole() const { return before + piece + after; }
};

const Sample kSamples[] = {
    {"Latin-1 header line", "START-OF-LOG: 3.0\r\n", "NAME: J\xfcrgen\r\n", "END-OF-LOG:\r\n"},
    {"NUL first, LF line ends", "A\n", "\0two\0lines\nLF\n"s, "END-OF-LOG:\n"},
    {"lone CRs", "x\r", "lone\rCR\r", "END-OF-LOG:\r"},
    {"invalid UTF-8, Ctrl-Z, mixed line ends", "h\r\n", "\xff\xfe\xc3(\x1a\r\n\n\r\r\n", "END-OF-LOG:"},
    {"CR that meets an LF where it lands", "\nQSO: 1\r\n", "CR at end\r", "END-OF-LOG:\r\n"},
};

} // namespace

TEST_F(ByteMovesTest, EveryWayOfMovingTextKeepsTheExactBytes)
{
    const struct {
        const char* how;
        bool keepsOriginal; // a copy rather than a move
        std::function<void(const Sample&)> move;
    } ways[] = {
        {"cut, paste at the start", false,
         [this](const Sample& s) {
             Select(view, s.before.size(), s.before.size() + s.piece.size());
             view.Cut();
             CaretTo(0);
             view.Paste();
         }},
        {"copy, paste at the start", true,
         [this](const Sample& s) {
             Select(view, s.before.size(), s.before.size() + s.piece.size());
             view.Copy();
             CaretTo(0);
             view.Paste();
         }},
        {"drag inside the view to the start", false,
         [this](const Sample& s) {
             Select(view, s.before.size(), s.before.size() + s.piece.size());
             const std::unique_ptr<QMimeData> drag = view.DragData();
             ASSERT_TRUE(view.DropBytes(0, *BytesToInsert(drag.get()), true, true));
         }},
        {"drop from another program's view", true,
         [this](const Sample& s) {
             other.SetText(s.Whole());
             Select(other, s.before.size(), s.before.size() + s.piece.size());
             const std::unique_ptr<QMimeData> drag = other.DragData();
             ASSERT_TRUE(DropFromOutside(*drag, 0));
         }},
        {"middle click with the primary selection", true,
         [this](const Sample& s) {
             Select(view, s.before.size(), s.before.size() + s.piece.size());
             view.ClaimPrimary();
             QTest::mouseClick(view.viewport(), Qt::MiddleButton, Qt::NoModifier, PointOf(0));
         }},
    };
    for (const auto& way : ways) {
        for (const Sample& s : kSamples) {
            SCOPED_TRACE(std::string(way.how) + " / " + s.name);
            view.SetText(s.Whole());
            way.move(s);
            const std::string expected = s.piece + (way.keepsOriginal ? s.Whole() : s.before + s.after);
            EXPECT_EQ(Text(), expected);
            EXPECT_EQ(Saved(), expected);
            UndoAll();
            EXPECT_EQ(Text(), s.Whole()) << "undo restores every byte";
        }
    }
}

TEST_F(ByteMovesTest, DroppingOntoItsOwnSelectionMovesNothing)
{
    view.SetText("one two three");
    Select(view, 4, 7);
    // Inside the selection, and a move onto either of its edges.
    for (const std::size_t at : {5, 4, 7}) {
        Select(view, 4, 7);
        EXPECT_TRUE(view.DropBytes(static_cast<long>(at), "two", true, true));
        EXPECT_EQ(Text(), "one two three");
    }
    // A copy onto its edge is a copy.
    Select(view, 4, 7);
    EXPECT_TRUE(view.DropBytes(7, "two", true, false));
    EXPECT_EQ(Text(), "one twotwo three");
    // A move to the right lands where it was dropped, counted before the move.
    view.SetText("one two three");
    Select(view, 0, 4);
    EXPECT_TRUE(view.DropBytes(13, "one ", true, true));
    EXPECT_EQ(Text(), "two threeone ");
    EXPECT_EQ(view.SendScintilla(Sci::SCI_GETSELECTIONSTART), 9) << "the dropped text is selected";
    EXPECT_EQ(view.SendScintilla(Sci::SCI_GETSELECTIONEND), 13);
    view.Undo();
    EXPECT_EQ(Text(), "one two three") << "a move is one undo step";
}

TEST_F(ByteMovesTest, OtherProgramsGetReadableTextAndGiveUtf8WithCrLf)
{
    // What the program offers other programs beside its own bytes.
    const LogClipboardData offered("NAME: J\xfcrgen\0\r\n"s);
    EXPECT_EQ(offered.formats(), (QStringList{kLogBytesMimeType, QStringLiteral("text/plain")}));
    EXPECT_EQ(offered.text(), QStringLiteral(u"NAME: J\u00fcrgen") + QChar(0) + QStringLiteral("\r\n"));

    // Text of another program, pasted over a selection and dropped.
    const QString foreign = QStringLiteral(u"from\nanother\rprogram\r\nJ\u00fcrgen");
    const std::string asBytes = "from\r\nanother\r\nprogram\r\nJ\xc3\xbcrgen";
    view.SetText("[selected]\n");
    Select(view, 0, 10);
    auto* text = new QMimeData;
    text->setText(foreign);
    SetClipboard(text);
    EXPECT_TRUE(CVorliskView::CanPaste());
    view.Paste();
    EXPECT_EQ(Text(), asBytes + "\n");
    view.Undo();
    EXPECT_EQ(Text(), "[selected]\n");

    QMimeData dropped;
    dropped.setText(foreign);
    EXPECT_TRUE(DropFromOutside(dropped, 11, Qt::MoveAction));
    EXPECT_EQ(Text(), "[selected]\n" + asBytes);
}

TEST_F(ByteMovesTest, WhatIsNoTextIsRefusedAndChangesNothing)
{
    const std::string log = "HEADER\r\nEND-OF-LOG:\r\n";
    view.SetText(log);

    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.log"))});
    for (QMimeData* data : {new QMimeData, image, files}) {
        SCOPED_TRACE(data->formats().join(QLatin1Char(' ')).toStdString());
        SetClipboard(data);
        const bool urlsOnly = data->hasUrls();
        EXPECT_EQ(CVorliskView::CanPaste(), urlsOnly) << "a list of files still pastes as its text";
        Select(view, 0, 6);
        if (!urlsOnly) {
            view.Paste();
            EXPECT_EQ(Text(), log);
            EXPECT_TRUE(view.HasSelection()) << "the selection is not taken away";
        }
        EXPECT_FALSE(DropFromOutside(*data, 0));
        EXPECT_EQ(Text(), log) << "a drag of images or files is not dropped as text";
    }
    // An empty text replaces nothing.
    auto* empty = new QMimeData;
    empty->setText(QString());
    SetClipboard(empty);
    Select(view, 0, 6);
    view.Paste();
    EXPECT_EQ(Text(), log);
}

TEST_F(ByteMovesTest, WhatDoesNotFitIsRefusedWholeOnEveryPath)
{
    QSignalSpy full(&view, &CVorliskView::TextLimitReached);
    const std::size_t room = kMaxLogBytes - kEndOfLogLine.size();
    const std::string log = "0123456789" + std::string(room - 20, 'x') + "ABCDEFGHIJ";

    // A clipboard larger than any log, from the program and from elsewhere.
    view.SetText(log);
    SetClipboard(new LogClipboardData(std::string(kMaxLogBytes + 1, '\0')));
    Select(view, 0, 10);
    view.Paste();
    auto* huge = new QMimeData;
    huge->setText(QString(3 * 1024 * 1024, QLatin1Char('y')));
    SetClipboard(huge);
    view.Paste();
    EXPECT_EQ(full.count(), 2);
    EXPECT_TRUE(Text() == log) << "no partial insertion, the selection kept";
    EXPECT_TRUE(view.HasSelection());
    EXPECT_FALSE(view.CanUndo());

    // The log is full: in place of the selected 10 bytes, 11 are one too
    // many, and 10 fit exactly.
    SetClipboard(new LogClipboardData(std::string(11, '!')));
    view.Paste();
    EXPECT_EQ(full.count(), 3);
    EXPECT_TRUE(Text() == log);
    SetClipboard(new LogClipboardData(std::string(10, '!')));
    view.Paste();
    EXPECT_EQ(view.Text().size(), room);
    EXPECT_TRUE(Text() == std::string(10, '!') + log.substr(10));
    view.Undo();
    EXPECT_TRUE(Text() == log);

    // A drop and a middle click that do not fit.
    other.SetText(std::string(11, '?'));
    Select(other, 0, 11);
    const std::unique_ptr<QMimeData> drag = other.DragData();
    EXPECT_FALSE(DropFromOutside(*drag, 5, Qt::MoveAction)) << "refused, so the other program keeps its text";
    MovingView::SetPrimary(other.DragData());
    QTest::mouseClick(view.viewport(), Qt::MiddleButton, Qt::NoModifier, PointOf(5));
    EXPECT_EQ(full.count(), 5);
    EXPECT_TRUE(Text() == log);

    // A full log whose marker is moved: without the marker the log must keep
    // room for the end-of-log line, so the move is refused before the text
    // is taken away.
    const std::string fullLog = "END-OF-LOG:\r\n" + std::string(kMaxLogBytes - 13, 'q');
    view.SetText(fullLog);
    Select(view, 0, 13);
    EXPECT_FALSE(view.DropBytes(100, "END-OF-LOG:\r\n", true, true));
    EXPECT_EQ(full.count(), 6);
    EXPECT_TRUE(Text() == fullLog);
}
