// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The log view: bytes in and out exactly, plain edit-control keys, the Add QSO
// key, the typing limit and the change notifications.
#include "LogOfSize.h"
#include "log/LogLimits.h"
#include "view/CVorliskView.h"

#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace std::string_literals;

namespace {
// Sends one key press with no key code, only text, so a multi-byte character reaches the view as a
// single insertion; no release event follows.
void TypeText(QWidget* widget, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

class ViewTest : public ::testing::Test {
protected:
    // Showing the view, giving it the focus and running the event loop lets key events from QTest
    // reach a visible, focused editor.
    void SetUp() override
    {
        view.resize(600, 400);
        view.show();
        view.setFocus();
        QApplication::processEvents();
    }

    // Copies the view's text into a std::string so it compares with the expected bytes directly.
    std::string Text() const { return std::string(view.Text()); }

    CVorliskView view;
};
} // namespace

TEST_F(ViewTest, TextGoesInAndComesOutByteForByte)
{
    // Empty text, each kind of line end, embedded NUL, bytes that are not valid UTF-8 and a
    // 300000-byte log must all come back unchanged; each SetText replaces the text before.
    const std::string samples[] = {
        ""s,
        "QSO: line\r\n"s,
        "LF only\nand lone CR\rmixed\r\n"s,
        "NUL\0inside\0\0"s,
        "invalid UTF-8 \xff\xfe\xc3 and Ctrl-Z \x1a end"s,
        LogOfSize(300000),
    };
    for (const std::string& sample : samples) {
        view.SetText(sample);
        EXPECT_EQ(Text(), sample);
    }
}

TEST_F(ViewTest, ReplacingWithALongerOrShorterTextOfTheSameStartIsExact)
{
    // Each text below shares its start with the one before, so a replace that kept the common
    // start and handled the rest wrongly would show as extra or missing bytes.
    view.SetText("HEADER\r\nQSO: 1\r\nEND-OF-LOG:\r\nQSO: 2\r\n");
    view.SetText("HEADER\r\nQSO: 1\r\n");
    EXPECT_EQ(Text(), "HEADER\r\nQSO: 1\r\n");
    view.SetText("HEADER\r\nQSO: 1\r\nEND-OF-LOG:\r\n");
    EXPECT_EQ(Text(), "HEADER\r\nQSO: 1\r\nEND-OF-LOG:\r\n");
    view.SetText("");
    EXPECT_EQ(Text(), "");
}

TEST_F(ViewTest, ReplacingTheTextIsNoEditAndCannotBeUndone)
{
    // The spy is attached before SetText so any notification from putting text in would be
    // counted.
    QSignalSpy modified(&view, &CVorliskView::ModifiedByUser);
    view.SetText("template\r\n");
    EXPECT_EQ(modified.count(), 0);
    EXPECT_FALSE(view.CanUndo());
}

TEST_F(ViewTest, AppendingPutsTheLineAtTheEndAndMarksTheLogModified)
{
    // The text ends without a line end, so the appended line joins the last line rather than
    // starting a new one.
    view.SetText("HEADER\r\nno line end");
    QSignalSpy modified(&view, &CVorliskView::ModifiedByUser);
    view.AppendAtEnd("QSO: x\r\n");
    EXPECT_EQ(Text(), "HEADER\r\nno line endQSO: x\r\n");
    // One notification for the append.
    EXPECT_EQ(modified.count(), 1);
    EXPECT_FALSE(view.CanUndo()) << "an appended contact line is not an undo step";
    // The caret follows the appended line: typing continues after it.
    QTest::keyClicks(&view, "Z");
    // The Z lands after the appended line, not where the caret stood before.
    EXPECT_EQ(Text(), "HEADER\r\nno line endQSO: x\r\nZ");
}

// A contact line appended while the end of the log is on screen repaints
// only from the old end down and moves the pixels above up; what the window
// then shows must be exactly what painting the whole view would show.
TEST_F(ViewTest, AppendedLinesLookAsIfTheWholeViewWerePainted)
{
    using S = QsciScintillaBase;
    // Every line differs, so that a line left in its old place shows.
    const auto qso = [](int number) {
        // Each line ends in its own number, so no two lines look alike.
        return "QSO: 14000 CW 2004-04-10 2200 DL0XX         B   042    OK1AB         C   17     " +
               std::to_string(number) + "\r\n";
    };
    const auto logOf = [&](int contacts) {
        std::string log = "START-OF-LOG: 3.0\r\n";
        for (int i = 0; i < contacts; ++i)
            log += qso(i);
        return log;
    };
    struct Case {
        const char* name;
        int width;
        std::string log;
        long caret; // -1: at the end
        long firstLine; // -1: the end in view
    };
    // The cases vary the width, and with it the wrapping, where the caret is and whether the end
    // of the log is on screen.
    const Case cases[] = {
        {"a short log, nothing moves", 700, logOf(3), -1, -1},
        {"a full window, one line moves up", 700, logOf(200), -1, -1},
        {"contact lines wrapped into several screen lines", 260, logOf(200), -1, -1},
        {"the last line without a line end, wrapped again", 260, logOf(200) + "NOTE: the last line goes on", -1, -1},
        {"the caret elsewhere on screen", 700, logOf(10), 30, -1},
        {"the end not on screen", 700, logOf(200), 0, 0},
    };
    // Without blinking, the caret looks the same in the screen grab and in the fresh paint.
    view.SendScintilla(S::SCI_SETCARETPERIOD, 0UL); // the caret stays drawn
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.resize(c.width, 300);
        view.SetText(c.log);
        // A caret of -1 stands for the end of the log; in the caret-elsewhere case 30 falls inside
        // the first contact line, after the 19-byte "START-OF-LOG: 3.0\r\n".
        const long caret = c.caret < 0 ? static_cast<long>(c.log.size()) : c.caret;
        view.SendScintilla(S::SCI_SETSEL, caret, caret);
        if (c.firstLine >= 0)
            view.SendScintilla(S::SCI_SETFIRSTVISIBLELINE, c.firstLine);
        QWidget* viewport = view.viewport();
        for (int contact = 0; contact < 3; ++contact) {
            // Running the event loop before each append lets the previous append's paint reach the
            // window, so each of the three appends is drawn as its own partial update.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            view.AppendAtEnd(qso(1000 + contact));
        }
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // The screen grab is taken at the viewport's place in the window and at its size, so it
        // lines up pixel for pixel with the viewport rendered afresh.
        const QPoint at = viewport->mapTo(&view, QPoint(0, 0));
        const QImage shown = view.screen()
                                 ->grabWindow(view.winId(), at.x(), at.y(), viewport->width(), viewport->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // grab paints the whole viewport anew, giving the picture the window ought to show.
        const QImage whole = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), whole.size());
        int firstDifferentRow = -1;
        // Stops at the first row with any differing pixel; -1 means the two pictures match.
        for (int y = 0; y < shown.height() && firstDifferentRow < 0; ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (shown.pixel(x, y) != whole.pixel(x, y)) {
                    firstDifferentRow = y;
                    break;
                }
            }
        }
        EXPECT_EQ(firstDifferentRow, -1) << "the window shows otherwise than a whole paint from this row";
        // In every case the caret ends at the end of the log after the appends, even where it
        // started elsewhere.
        EXPECT_EQ(view.CaretPosition(), Text().size());
    }
}

TEST_F(ViewTest, TypingMarksTheLogModifiedOnceUntilTheNextSavePoint)
{
    // Typing starts at offset 0, so "xy" makes "xyabc" with one notification for both keys.
    view.SetText("abc");
    QSignalSpy modified(&view, &CVorliskView::ModifiedByUser);
    QTest::keyClicks(&view, "xy");
    EXPECT_EQ(modified.count(), 1);
    // After the save point the next edit counts again; Backspace removes the y before the caret,
    // and Undo puts it back.
    view.SetSavePoint();
    QTest::keyClick(&view, Qt::Key_Backspace);
    EXPECT_EQ(modified.count(), 2);
    EXPECT_TRUE(view.CanUndo());
    view.Undo();
    EXPECT_EQ(Text(), "xyabc");
}

TEST_F(ViewTest, EnterTypesCrLfAndKeepsOtherLineEndsAsTheyAre)
{
    // SetText leaves the caret at the start, so End stops before the first LF; Return and keypad
    // Enter each insert CR LF there, giving "a\r\n\r\n\nb\rc" with the LF and lone CR kept.
    view.SetText("a\nb\rc");
    QTest::keyClick(&view, Qt::Key_End);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Text(), "a\r\n\r\n\nb\rc");
}

TEST_F(ViewTest, PlusTypesAPlusWhileKeypadPlusAsksForAddQso)
{
    view.SetText("");
    QSignalSpy addQso(&view, &CVorliskView::AddQsoKey);
    // The plain plus types a character; the keypad plus only emits AddQsoKey and types nothing.
    QTest::keyClick(&view, Qt::Key_Plus, Qt::NoModifier);
    QTest::keyClick(&view, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Text(), "+");
    EXPECT_EQ(addQso.count(), 1);
}

TEST_F(ViewTest, TabTypesATabCharacter)
{
    view.SetText("");
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(Text(), "\t");
}

TEST_F(ViewTest, TheEditorsExtraKeysDoNothing)
{
    // Select all, duplicate line, cut and delete line, transpose, case
    // changes, redo, zoom, word deletion: none belong to a plain edit control.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_A, Qt::ControlModifier},          {Qt::Key_D, Qt::ControlModifier},
        {Qt::Key_L, Qt::ControlModifier},          {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_T, Qt::ControlModifier},          {Qt::Key_U, Qt::ControlModifier},
        {Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Y, Qt::ControlModifier},          {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Plus, Qt::ControlModifier},       {Qt::Key_Minus, Qt::ControlModifier},
        {Qt::Key_Backspace, Qt::ControlModifier},  {Qt::Key_Delete, Qt::ControlModifier},
        {Qt::Key_F, Qt::ControlModifier},          {Qt::Key_H, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::NoModifier},          {Qt::Key_Escape, Qt::NoModifier},
    };
    // Each key is tried on the same text with the caret one place right, so a key that edited or
    // selected text would show in the text or the selection.
    for (const auto& k : keys) {
        view.SetText("one two\r\nthree\r\n");
        QTest::keyClick(&view, Qt::Key_Right);
        QTest::keyClick(&view, k.key, k.modifiers);
        EXPECT_EQ(Text(), "one two\r\nthree\r\n") << QKeySequence(k.key | k.modifiers).toString().toStdString();
        EXPECT_FALSE(view.HasSelection()) << QKeySequence(k.key | k.modifiers).toString().toStdString();
    }
}

TEST_F(ViewTest, TypingStopsAtTheLimitAndKeepsRoomForTheEndOfLogLine)
{
    // limit is kMaxLogBytes less the end-of-log line: the room typing may use while the text holds
    // no marker.
    const std::size_t limit = kMaxLogBytes - kEndOfLogLine.size();
    // Starting two bytes short, x and y go in, z is refused, and one TextLimitReached is emitted.
    view.SetText(LogOfSize(limit - 2));
    QSignalSpy full(&view, &CVorliskView::TextLimitReached);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&view, "xyz");
    EXPECT_EQ(view.Text().size(), limit);
    EXPECT_EQ(Text().substr(limit - 2), "xy");
    EXPECT_EQ(full.count(), 1);

    // With the marker present the whole limit is open to typing.
    view.SetText("END-OF-LOG:" + LogOfSize(kMaxLogBytes - 12));
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&view, "xyz");
    EXPECT_EQ(view.Text().size(), kMaxLogBytes);
}

TEST_F(ViewTest, WhatDoesNotFitIsRefusedWholeAndSaidSo)
{
    const std::size_t limit = kMaxLogBytes - kEndOfLogLine.size();
    // With one byte of room, both the two-byte character and the CR LF of Return are refused whole
    // rather than cut, each with its own signal.
    view.SetText(LogOfSize(limit - 1));
    QSignalSpy full(&view, &CVorliskView::TextLimitReached);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    TypeText(&view, QString::fromUtf8("\xc3\xa9")); // two bytes, one byte of room
    QTest::keyClick(&view, Qt::Key_Return);                  // CR LF, the same
    EXPECT_EQ(view.Text().size(), limit - 1);
    EXPECT_EQ(full.count(), 2);
    // Deleting is always possible, and makes room again.
    QTest::keyClick(&view, Qt::Key_Backspace);
    // Backspace brought the length down to limit - 2, so the two bytes of CR LF now fill it
    // exactly to limit.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.Text().size(), limit);
    EXPECT_EQ(Text().substr(limit - 2), "\r\n");
}

// A keystroke refused at the limit changes nothing at all: no text, no undo
// step, no modified log, and a selection it was to replace stays.
TEST_F(ViewTest, ARefusedKeystrokeLeavesNoTraceButItsMessage)
{
    const std::size_t limit = kMaxLogBytes - kEndOfLogLine.size();
    const std::string full = LogOfSize(limit);
    QSignalSpy modified(&view, &CVorliskView::ModifiedByUser);
    QSignalSpy said(&view, &CVorliskView::TextLimitReached);
    // Sends text as an input method commit, the way composed characters arrive, rather than as a
    // key press.
    const auto commit = [this](const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&view, &event);
    };
    // Each keystroke would add at least one byte to a full log; the last two replace a one-byte
    // selection with two bytes, so they too grow the text by one.
    const struct {
        const char* name;
        bool selectOneByte;
        std::function<void()> type;
    } keystrokes[] = {
        {"a letter", false, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_X); }},
        {"Enter", false, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"keypad Enter", false, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Tab", false, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"a composed letter", false, [&] { commit(QString::fromUtf8("\xc3\xa9")); }},
        {"two bytes over a one-byte selection", true, [this] { TypeText(&view, QString::fromUtf8("\xc3\xa9")); }},
        {"Enter over a one-byte selection", true, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
    };
    for (const auto& k : keystrokes) {
        SCOPED_TRACE(k.name);
        // The full log and a save point are set afresh each round, so any change, undo step or
        // notification comes from this keystroke alone.
        view.SetText(full);
        view.SetSavePoint();
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        // Shift+Left from the end selects the last byte.
        if (k.selectOneByte)
            QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
        modified.clear();
        said.clear();
        k.type();
        EXPECT_EQ(said.count(), 1);
        EXPECT_EQ(modified.count(), 0);
        EXPECT_FALSE(view.CanUndo());
        // A selection that was to be replaced is still there after the refusal.
        EXPECT_EQ(view.HasSelection(), k.selectOneByte);
        EXPECT_TRUE(view.Text() == full);
    }
    // What fits in place of the selection goes in as usual.
    view.SetText(full);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    said.clear();
    // One byte replaced by one byte keeps the length at limit, so x goes in with no message and
    // can be undone.
    QTest::keyClick(&view, Qt::Key_X);
    EXPECT_EQ(said.count(), 0);
    EXPECT_EQ(Text(), full.substr(0, limit - 1) + "x");
    EXPECT_TRUE(view.CanUndo());
}

TEST_F(ViewTest, SelectionAndUndoStateFollowTheEdits)
{
    // Shift+Right selects "a"; Cut leaves "bc", and Paste at the caret, now at 0, brings "abc"
    // back.
    view.SetText("abc");
    EXPECT_FALSE(view.HasSelection());
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(view.HasSelection());
    view.Cut();
    EXPECT_EQ(Text(), "bc");
    EXPECT_TRUE(view.CanUndo());
    view.Paste();
    EXPECT_EQ(Text(), "abc");
}

TEST_F(ViewTest, TheVerticalScrollBarIsAlwaysShown)
{
    // The event loop runs first so any scroll bar change from the last step has taken effect; the
    // horizontal bar must stay hidden in every state as well.
    const auto shown = [this] {
        QApplication::processEvents();
        return view.verticalScrollBar()->isVisible() && !view.horizontalScrollBar()->isVisible();
    };
    EXPECT_TRUE(shown()) << "as created";
    view.SetText("START-OF-LOG: 3.0\r\n");
    EXPECT_TRUE(shown()) << "a short new text";
    view.SetText(LogOfSize(100000));
    EXPECT_TRUE(shown()) << "a long text";
    view.SetText("");
    EXPECT_TRUE(shown()) << "empty";
    view.OnInitialUpdate();
    EXPECT_TRUE(shown()) << "after the initial update";
}

TEST_F(ViewTest, TheFixedPitchSystemFontIsSetAgainOnEveryInitialUpdate)
{
    const auto editorFont = [this] {
        // The default style's font name is read through Scintilla into a zeroed 256-byte buffer.
        char name[256] = {};
        view.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_DEFAULT, name);
        return QString::fromUtf8(name);
    };
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    EXPECT_EQ(view.ViewFont().family(), fixed.family());
    // Another font is forced on the default style so OnInitialUpdate has something to put back.
    view.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, QsciScintillaBase::STYLE_DEFAULT, "Serif");
    view.OnInitialUpdate();
    EXPECT_EQ(editorFont(), fixed.family());
    // Tab width 8 and word wrapping are set along with the font.
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH), 8);
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE), QsciScintillaBase::SC_WRAP_WORD);
}

// Ctrl+End goes to the end of the log at once, also right after a large log
// was put in, when the lines on screen are wrapped only as they are painted:
// the caret ends up in view. Ctrl+Shift+End selects to the end.
TEST_F(ViewTest, CtrlEndShowsTheEndOfTheLogAtOnce)
{
    view.resize(300, 200); // contact lines wrap into two or three screen lines
    std::string log;
    // 3000 contact lines make a log far longer than the window, so most of it has not been wrapped
    // yet when Ctrl+End comes right after SetText.
    for (int i = 0; i < 3000; ++i)
        log += "QSO: 14000 CW 2004-04-10 2200 DL0XX         B   042    OK1AB         C   17     " +
               std::to_string(i) + "\r\n";
    view.SetText(log);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    using S = QsciScintillaBase;
    EXPECT_EQ(view.CaretPosition(), log.size());
    EXPECT_FALSE(view.HasSelection());
    // SCI_VISIBLEFROMDOCLINE turns a log line into a screen line counting wrapped parts, the unit
    // SCI_GETFIRSTVISIBLELINE and SCI_LINESONSCREEN also use.
    const long caretLine = view.SendScintilla(S::SCI_VISIBLEFROMDOCLINE, view.LineOfPosition(log.size()));
    const long top = view.SendScintilla(S::SCI_GETFIRSTVISIBLELINE);
    EXPECT_GE(caretLine, top);
    EXPECT_LT(caretLine, top + view.SendScintilla(S::SCI_LINESONSCREEN));
    // The line before the empty last one is in view too, wrapped as painted.
    const long lastContact = view.SendScintilla(S::SCI_VISIBLEFROMDOCLINE, view.LineOfPosition(log.size()) - 1);
    EXPECT_GE(lastContact, top);

    // Anchor and caret both at byte 10, nothing selected; Ctrl+Shift+End must move only the caret,
    // keeping the anchor at 10.
    view.SelectBytes(10, 10);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.AnchorPosition(), 10u);
    EXPECT_EQ(view.CaretPosition(), log.size());
    EXPECT_EQ(Text(), log);
}
