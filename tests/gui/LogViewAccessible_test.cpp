// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The log view as a screen reader sees it: its readable text in UTF-16
// offsets, the caret and selection, characters, words and lines, and every
// change announced at the right offset; and nothing at all while no reader
// is active.
#include "text/ReadableOffsets.h"
#include "text/ReadableText.h"
#include "view/CVorliskView.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// What a reader was told.
struct Announced {
    QAccessible::Event type;
    int position;
    QString removed, inserted;
    bool operator==(const Announced&) const = default;
};

std::vector<Announced> g_announced;
QObject* g_watched = nullptr;

void Record(QAccessibleEvent& announced)
{
    QAccessibleEvent* event = &announced;
    if (event->object() != g_watched)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        g_announced.push_back({e->type(), e->changePosition(), {}, e->textInserted()});
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        g_announced.push_back({e->type(), e->changePosition(), e->textRemoved(), {}});
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        g_announced.push_back({e->type(), e->changePosition(), e->textRemoved(), e->textInserted()});
        break;
    }
    case QAccessible::TextCaretMoved:
        g_announced.push_back({event->type(), static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition(), {}, {}});
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        g_announced.push_back({e->type(), e->selectionStart(), QString::number(e->selectionEnd()), {}});
        break;
    }
    default:
        break;
    }
}

Announced Inserted(int at, const QString& text) { return {QAccessible::TextInserted, at, {}, text}; }
Announced Removed(int at, const QString& text) { return {QAccessible::TextRemoved, at, text, {}}; }
Announced Updated(int at, const QString& from, const QString& to) { return {QAccessible::TextUpdated, at, from, to}; }
Announced CaretAt(int at) { return {QAccessible::TextCaretMoved, at, {}, {}}; }

QString Shown(std::string_view bytes) { return QString::fromStdString(ReadableText(bytes)); }

class AccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A reader comes: the framework tells its observers. (The offscreen
        // platform has no framework to take the announcements.)
        m_previousHandler = SetAnnouncementHandler(Record);
        QAccessible::setActive(true);
        g_watched = &view;
        view.resize(600, 400);
        view.show();
        view.setFocus();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        g_watched = nullptr;
        SetAnnouncementHandler(m_previousHandler);
        QAccessible::setActive(QAccessible::isActive());
    }

    QAccessibleTextInterface& Face()
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
        EXPECT_NE(face, nullptr);
        EXPECT_NE(face->textInterface(), nullptr);
        return *face->textInterface();
    }

    // Puts `text` in and forgets what that announced.
    void Show(std::string_view text)
    {
        view.SetText(text);
        Settle();
        g_announced.clear();
    }

    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    CVorliskView view;

private:
    AnnouncementHandler m_previousHandler;
};

// Contents with every kind of character: the offsets are those of the
// readable text, where a stray byte is one character and a character beyond
// U+FFFF two code units.
const std::vector<std::string> kContents = {
    "QSO:  7000 CW 2004-04-10 2200 OK1ABC 599 001\r\n"s,
    "NAME: J\xc3\xbcrgen \xe2\x82\xac\r\nCITY: Z\xc3\xbcrich\r\n"s,
    "\xf0\x9f\x93\xbb radio \xf0\x9f\x98\x80\xf0\x9f\x98\x80\r\n"s,
    "caf\xe9 \xff\xfe \xc3 \xe2\x82 \xef\xbf\xbe\r\n"s,
    "crlf\r\nlf\ncr\rend"s,
    "NUL\0in\0\0the\0line\n\n"s,
    ""s,
};

} // namespace

TEST_F(AccessibleTest, TheTextIsTheReadableTextInUtf16Offsets)
{
    for (const std::string& content : kContents) {
        SCOPED_TRACE(ReadableFileName(content));
        Show(content);
        const QString shown = Shown(content);
        QAccessibleTextInterface& face = Face();
        ASSERT_EQ(face.characterCount(), shown.size());
        EXPECT_EQ(face.text(0, -1), shown);
        // Every range, also one that starts or ends between the two halves
        // of a surrogate pair.
        for (int start = 0; start <= shown.size(); ++start) {
            for (int end = start; end <= shown.size(); ++end)
                ASSERT_EQ(face.text(start, end), shown.mid(start, end - start)) << start << ".." << end;
        }
    }
}

TEST_F(AccessibleTest, CaretAndSelectionMapBetweenBytesAndOffsets)
{
    for (const std::string& content : kContents) {
        SCOPED_TRACE(ReadableFileName(content));
        Show(content);
        QAccessibleTextInterface& face = Face();
        // At every character start, both ways.
        for (std::size_t position = 0; position <= content.size(); ++position) {
            const QString before = Shown(std::string_view(content).substr(0, position));
            if (Shown(content).left(before.size()) != before)
                continue; // inside a character
            const int offset = static_cast<int>(before.size());
            view.SelectBytes(position, position);
            ASSERT_EQ(face.cursorPosition(), offset) << position;
            EXPECT_EQ(face.selectionCount(), 0);
            face.setCursorPosition(offset);
            ASSERT_EQ(view.CaretPosition(), position) << offset;
        }
        // A selection from the end back to the start.
        const int count = face.characterCount();
        view.SelectBytes(content.size(), 0);
        int start = -1, end = -1;
        face.selection(0, &start, &end);
        EXPECT_EQ(face.selectionCount(), content.empty() ? 0 : 1);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, content.empty() ? 0 : count);
        face.setSelection(0, 0, count);
        EXPECT_EQ(view.AnchorPosition(), 0u);
        EXPECT_EQ(view.CaretPosition(), content.size());
        face.removeSelection(0);
        EXPECT_EQ(face.selectionCount(), 0);
    }
}

TEST_F(AccessibleTest, CharactersWordsAndLinesAtBeforeAndAfterAnOffset)
{
    // Offsets: "a" 0, U+1F4FB 1-2, " " 3, "QSO" 4-6, CR LF 7-8, "x" 9,
    // stray 0xE9 10, LF 11, CR 12, "end" 13-15; 16 characters.
    Show("a\xf0\x9f\x93\xbb QSO\r\nx\xe9\n\rend"s);
    QAccessibleTextInterface& face = Face();
    const QString radio = QString::fromUtf8("\xf0\x9f\x93\xbb");
    const struct {
        int offset;
        QAccessible::TextBoundaryType boundary;
        QString before, at, after;
        int atStart, atEnd;
    } cases[] = {
        {0, QAccessible::CharBoundary, "", "a", radio, 0, 1},
        {2, QAccessible::CharBoundary, "a", radio, " ", 1, 3}, // the second half of the pair
        {16, QAccessible::CharBoundary, "d", "", "", 16, 16},
        {5, QAccessible::WordBoundary, " ", "QSO", "\r\n", 4, 7},
        {1, QAccessible::WordBoundary, "", "a" + radio, " ", 0, 3},
        {8, QAccessible::WordBoundary, "QSO", "\r\n", QString::fromUtf8("x\xc3\xa9"), 7, 9},
        {0, QAccessible::LineBoundary, "", "a" + radio + " QSO\r\n", QString::fromUtf8("x\xc3\xa9\n"), 0, 9},
        {10, QAccessible::LineBoundary, "a" + radio + " QSO\r\n", QString::fromUtf8("x\xc3\xa9\n"), "\r", 9, 12},
        {12, QAccessible::LineBoundary, QString::fromUtf8("x\xc3\xa9\n"), "\r", "end", 12, 13},
        {16, QAccessible::LineBoundary, "\r", "end", "", 13, 16},
        {-1, QAccessible::LineBoundary, "\r", "end", "", 13, 16},
        {7, QAccessible::SentenceBoundary, "", "a" + radio + " QSO\r\n", QString::fromUtf8("x\xc3\xa9\n"), 0, 9},
        {3, QAccessible::NoBoundary, "", face.text(0, -1), "", 0, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", boundary " << c.boundary);
        int start = -9, end = -9;
        EXPECT_EQ(face.textBeforeOffset(c.offset, c.boundary, &start, &end), c.before);
        EXPECT_EQ(face.text(start, end), c.before);
        EXPECT_EQ(face.textAtOffset(c.offset, c.boundary, &start, &end), c.at);
        EXPECT_EQ(start, c.atStart);
        EXPECT_EQ(end, c.atEnd);
        EXPECT_EQ(face.textAfterOffset(c.offset, c.boundary, &start, &end), c.after);
        EXPECT_EQ(face.text(start, end), c.after);
    }
    int start = 0, end = 0;
    EXPECT_EQ(face.textAtOffset(17, QAccessible::CharBoundary, &start, &end), "");
    EXPECT_EQ(start, -1) << "past the end";
    view.SelectBytes(1, 1);
    EXPECT_EQ(face.textAtOffset(-2, QAccessible::CharBoundary, &start, &end), radio) << "at the caret";
}

TEST_F(AccessibleTest, EveryChangeIsAnnouncedAtItsOffset)
{
    const QString radio = QString::fromUtf8("\xf0\x9f\x93\xbb");
    // Offsets: U+1F4FB 0-1, " " 2, "QSO" 3-5, CR LF 6-7.
    Show("\xf0\x9f\x93\xbb QSO\r\n"s);
    view.SelectBytes(8, 8);
    Settle();
    g_announced.clear();
    // Typing after a character beyond U+FFFF: each change, then where the
    // caret came to rest.
    QTest::keyClicks(&view, "K1");
    Settle();
    EXPECT_EQ(g_announced, (std::vector<Announced>{Inserted(6, "K"), Inserted(7, "1"), CaretAt(8)}));
    // Backspace over the line end at the end, then over the pair at the start.
    g_announced.clear();
    view.SelectBytes(12, 12);
    QTest::keyClick(&view, Qt::Key_Backspace);
    view.SelectBytes(4, 4);
    QTest::keyClick(&view, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(g_announced, (std::vector<Announced>{Removed(8, "\r\n"), Removed(0, radio), CaretAt(0)}));
    EXPECT_EQ(Face().text(0, -1), " QSOK1");
    // A selection is announced with the caret.
    g_announced.clear();
    view.SelectBytes(1, 4);
    Settle();
    EXPECT_EQ(g_announced, (std::vector<Announced>{{QAccessible::TextSelectionChanged, 1, "4", {}}, CaretAt(4)}));
}

TEST_F(AccessibleTest, ABytePuttingTogetherOrTakingApartACharacterIsAnnouncedAsTheReaderSeesIt)
{
    Show("x\xc3y\xe2\x82\xacz"s); // "x", stray 0xC3 ("Ã"), "y", "€", "z"
    view.ReplaceRange(2, 2, "\xa9");   // 0xC3 0xA9 is "é"
    view.ReplaceRange(5, 6, "");       // half of the euro sign taken away
    view.SelectBytes(0, 0);
    Settle();
    EXPECT_EQ(g_announced, (std::vector<Announced>{Updated(1, QString::fromUtf8("\xc3\x83"), QString::fromUtf8("\xc3\xa9")),
                                                   Updated(3, QString::fromUtf8("\xe2\x82\xac"),
                                                           QString::fromUtf8("\xc3\xa2\xc2\xac"))}));
    EXPECT_EQ(Face().text(0, -1), Shown("x\xc3\xa9y\xe2\xacz"));
}

TEST_F(AccessibleTest, AReaderEditsAsTypingDoes)
{
    Show("QSO: \r\n");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(face->editableTextInterface(), nullptr);
    face->editableTextInterface()->insertText(5, QString::fromUtf8("J\xc3\xbcrgen\nX"));
    EXPECT_EQ(view.Text(), "QSO: J\xc3\xbcrgen\r\nX\r\n") << "UTF-8, line ends CR LF";
    face->editableTextInterface()->replaceText(5, 11, "OK1");
    face->editableTextInterface()->deleteText(0, 5);
    EXPECT_EQ(view.Text(), "OK1\r\nX\r\n");
    EXPECT_TRUE(view.CanUndo());
    const QAccessible::State state = face->state();
    EXPECT_TRUE(state.editable && state.multiLine && state.selectableText);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
}

TEST_F(AccessibleTest, WithoutAReaderNothingIsKeptOrAnnounced)
{
    QAccessible::setActive(false);
    Show("QSO: \xf0\x9f\x93\xbb\r\n"s);
    // A reader that comes and goes leaves the notices of changes on, which
    // the recovery copy needs.
    QAccessible::setActive(true);
    QAccessible::setActive(false);
    QSignalSpy changing(&view, &CVorliskView::TextChanging);
    QTest::keyClicks(&view, "abc");
    QTest::keyClick(&view, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(changing.count(), 4);
    EXPECT_TRUE(g_announced.empty());
    EXPECT_EQ(view.SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX),
              QsciScintillaBase::SC_LINECHARACTERINDEX_NONE);
    // A reader coming back finds the text as it stands.
    QAccessible::setActive(true);
    EXPECT_EQ(Face().text(0, -1), Shown("abQSO: \xf0\x9f\x93\xbb\r\n"s));
    EXPECT_EQ(Face().characterCount(), 11);
}

// With a reader and no handler of the tests, the announcements go to the
// desktop's accessibility framework (here: the offscreen platform's, which
// takes nothing) while the text is edited every way.
TEST_F(AccessibleTest, AnnouncementsGoToTheFrameworkWhenNothingElseTakesThem)
{
    SetAnnouncementHandler(nullptr);
    Show("QSO: \xf0\x9f\x93\xbb\r\n"s);
    QTest::keyClicks(&view, "abc");
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Delete);
    Settle();
    EXPECT_EQ(std::string(view.Text()), "ab");
    EXPECT_TRUE(g_announced.empty());
}

// Edits of every kind at every place, bytes that are not UTF-8 among them:
// the reader who applies each announcement to what it was told before always
// holds the log's readable text, and the caret it is told is the caret.
TEST_F(AccessibleTest, TheAnnouncementsAddUpToTheText)
{
    const std::string pieces[] = {"QSO: ", "\r\n", "\n", "\r", "\xc3\xbc", "\xc3", "\xa9", "\xe2\x82\xac", "\xe2",
                                  "\xf0\x9f\x93\xbb", "\xf0", "\x80\x80", std::string(1, '\0'), "ab"};
    std::string start;
    for (int i = 0; i < 40; ++i)
        start += pieces[(i * 7) % std::size(pieces)];
    Show(start);
    QString told = Shown(start);
    unsigned seed = 12345;
    const auto next = [&seed](std::size_t below) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>((seed >> 16) % below);
    };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const std::size_t size = view.Text().size();
        const std::size_t at = next(size + 1);
        if (next(2) == 0) {
            std::string inserted;
            for (std::size_t n = next(3); n > 0; --n)
                inserted += pieces[next(std::size(pieces))];
            view.ReplaceRange(at, at + std::min(next(4), size - at), inserted);
        } else {
            view.SelectBytes(at, at);
            QTest::keyClick(&view, next(2) ? Qt::Key_Backspace : Qt::Key_Delete);
        }
        // Sometimes several edits come before the reader hears of them.
        const bool look = round % 5 == 4;
        if (look || next(3) == 0)
            Settle();
        for (const Announced& a : g_announced) {
            if (a.type == QAccessible::TextCaretMoved || a.type == QAccessible::TextSelectionChanged)
                continue;
            ASSERT_EQ(told.mid(a.position, a.removed.size()), a.removed);
            told.replace(a.position, a.removed.size(), a.inserted);
        }
        g_announced.clear();
        if (look) {
            ASSERT_EQ(told, Shown(view.Text()));
            EXPECT_EQ(Face().text(0, -1), told);
            // (A caret inside a character is at that character.)
            const std::size_t caret = ReadableCharStart(view.Text(), view.CaretPosition());
            EXPECT_EQ(Face().cursorPosition(), Shown(view.Text().substr(0, caret)).size());
        }
    }
}
