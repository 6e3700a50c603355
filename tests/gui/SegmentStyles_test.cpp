// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The layout styles of the log view: short pieces that never split a
// character, alike in the same columns of every line; and text that looks
// the same in either style.
#include "view/CVorliskView.h"
#include "view/SegmentStyles.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {
// The pieces of `bytes` as the styles cut them.
std::vector<std::string> Pieces(const std::string& bytes)
{
    const std::string styles = SegmentStyles(bytes);
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 0 || styles[i] != styles[i - 1])
            pieces.emplace_back();
        pieces.back() += bytes[i];
    }
    return pieces;
}
} // namespace

TEST(SegmentStyles, CutLinesIntoShortPiecesThatKeepCharactersWhole)
{
    const std::string qso = "QSO: 14000 CW 2004-04-10 2200 DL0XX         B   042    OK1AB         C   17     0\r\n";
    const std::string emoji = "\xf0\x9f\x93\xbb";
    std::string manyEmoji;
    for (int i = 0; i < 20; ++i)
        manyEmoji += "a" + emoji;
    const std::string samples[] = {qso + qso, manyEmoji, std::string(100, 'x') + "\n" + std::string(30, 'y'),
                                   "ab\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0cd"s + std::string(40, 'z'),
                                   "\xe9\xe9\xe9 stray bytes and a lone CR\r" + std::string(50, 'q')};
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        const std::string styles = SegmentStyles(sample);
        ASSERT_EQ(styles.size(), sample.size());
        for (const std::string& piece : Pieces(sample)) {
            EXPECT_LT(piece.size(), 30u) << "longer pieces are never cached";
            const auto first = static_cast<unsigned char>(piece.front());
            EXPECT_NE(first & 0xC0, 0x80) << "a piece starts with a character, not inside one";
        }
    }
    // Every line starts a piece of style 0 at its first byte: the columns of
    // contact lines are cut alike.
    const std::string twoLines = qso + qso;
    const std::string styles = SegmentStyles(twoLines);
    EXPECT_EQ(styles.substr(qso.size()), styles.substr(0, qso.size()));
    EXPECT_EQ(styles[0], '\0');
    // Line ends never change style, however the text before them grows: the
    // editor would take that for a change running on into the next lines.
    for (const std::string& text : {qso, std::string(30, 'a') + "\r\n", std::string(50, 'b') + "\r" + "c\n"}) {
        const std::string lineStyles = SegmentStyles(text);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                EXPECT_EQ(lineStyles[i], '\0') << i;
            }
        }
    }
    EXPECT_EQ(Pieces(std::string(100, 'x')).size(), 5u) << "four of 24 bytes, then the rest";
}

TEST(SegmentStyles, TheViewsTwoStylesLookAlike)
{
    CVorliskView view;
    using S = QsciScintillaBase;
    const auto same = [&view](unsigned int message) {
        return view.SendScintilla(message, 0UL) == view.SendScintilla(message, 1UL);
    };
    for (const unsigned int message : {S::SCI_STYLEGETSIZEFRACTIONAL, S::SCI_STYLEGETBOLD, S::SCI_STYLEGETITALIC,
                                       S::SCI_STYLEGETFORE, S::SCI_STYLEGETBACK, S::SCI_STYLEGETUNDERLINE,
                                       S::SCI_STYLEGETCHARACTERSET, S::SCI_STYLEGETCASE, S::SCI_STYLEGETVISIBLE})
        EXPECT_TRUE(same(message)) << message;
    char font0[256] = {}, font1[256] = {};
    view.SendScintilla(S::SCI_STYLEGETFONT, 0UL, font0);
    view.SendScintilla(S::SCI_STYLEGETFONT, 1UL, font1);
    EXPECT_STREQ(font0, font1);
}

// Edits restyle from the last piece start before them, not from the start
// of the line (a key at the end of a line of a megabyte would restyle all of
// it). The styles that result are exactly those the whole text would get.
TEST(SegmentStyles, EditsInALongLineStyleAsTheWholeTextWould)
{
    CVorliskView view;
    view.resize(600, 400);
    view.show();
    std::string line;
    while (line.size() < 6000)
        line += "words and blanks ð»" + std::string(40, 'x') + std::string(70, '\0') + "\xe9\xe9 ";
    view.SetText(line + "\r\n" + line);
    struct Edit {
        const char* name;
        std::size_t at, removed;
        std::string inserted;
    };
    const Edit edits[] = {
        {"a key at the end of the first line", line.size(), 0, "a"},
        {"a key in the middle", 3001, 0, "b"},
        {"control characters typed into text", 1500, 0, std::string(40, '\0')},
        {"a character taken out", 2000, 1, ""},
        {"a line end put into the long line", 4000, 0, "\r\n"},
        {"a run replaced at the start", 0, 30, "QSO: "},
        {"a key at the very end", std::string::npos, 0, "z"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const std::size_t at = std::min(edit.at, view.Text().size());
        view.SelectBytes(at, at + edit.removed);
        ASSERT_TRUE(view.ReplaceRange(at, at + edit.removed, edit.inserted));
        // Styled to the end as the editor asks for it, from where its styles
        // stopped being valid.
        const std::string text(view.Text());
        view.SendScintilla(QsciScintillaBase::SCI_COLOURISE, text.size(), -1L);
        const std::string expected = SegmentStyles(text);
        std::size_t differ = text.size();
        for (std::size_t i = 0; i < text.size() && differ == text.size(); ++i) {
            if (static_cast<char>(view.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i)) != expected[i])
                differ = i;
        }
        EXPECT_EQ(differ, text.size()) << "the first byte styled otherwise";
    }
}

// Typing near the start of a long log asks for the styles of the lines around
// the view only. (When a line end changed its style, the editor took it for a
// change running on through the log and wrapped all of it again: half a
// second of work after a few keys.)
TEST(SegmentStyles, TypingNearTheStartOfALongLogStylesOnlyAroundTheView)
{
    CVorliskView view;
    view.resize(600, 400);
    view.show();
    std::string log = "START-OF-LOG: 3.0\r\nCONTEST: TEST\r\n";
    while (log.size() < 400000)
        log += "QSO: 14000 CW 2004-04-10 2200 DL0XX         B   042    OK1AB         C   17     0\r\n";
    long requests = 0;
    long furthest = 0;
    std::size_t typedAt = 0;
    QObject::connect(&view, &QsciScintillaBase::SCN_STYLENEEDED, &view, [&](int position) {
        ++requests;
        furthest = std::max<long>(furthest, position - static_cast<long>(typedAt));
    });
    const auto runFor = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Until the editor has wrapped the whole log, when idle.
    const auto settle = [&] {
        for (long before = -1; before != requests;) {
            before = requests;
            runFor(300);
        }
    };
    view.SetText(log);
    settle();
    furthest = 0;
    for (const std::size_t position : {log.size(), log.size() / 2, std::size_t{0}, std::size_t{25}}) {
        typedAt = position;
        view.SelectBytes(position, position);
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(&view, Qt::Key_X);
            runFor(5); // painted after each key
        }
        settle();
    }
    EXPECT_LT(furthest, 20000) << "styles asked for far beyond the view";
}
