// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TypingBench.h"

#include "AddQsoBench.h"
#include "BenchProgram.h"

#include "view/CVorliskView.h"
#include "view/LogAccessibility.h"

#include <QAccessible>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

enum class Place { End, Middle, Start };
constexpr Place kPlaces[] = {Place::End, Place::Middle, Place::Start};

const char* PlaceName(Place place)
{
    switch (place) {
    case Place::End:
        return "at the end";
    case Place::Middle:
        return "in the middle";
    case Place::Start:
        return "at the start";
    }
    return "";
}

// How long the event loop runs before the first key.
constexpr int kBeforeKeysMs = 100;
// Keys per measure: ten, or fewer where each takes long (at least one).
constexpr int kMaxKeys = 10;
constexpr double kCpuBudgetMs = 1500;

// The CPU time of one wait alone, with no key: the event loop's own timers
// and wake-ups, and the editor's caret blinking. The median of a few.
double IdleCpuMs()
{
    std::vector<double> waits;
    for (int k = 0; k < kMaxKeys; ++k) {
        const double start = CpuMs();
        RunEventsFor(kAfterKeyMs);
        waits.push_back(CpuMs() - start);
    }
    return Median(waits);
}

// CPU milliseconds of a key typed into `editor` and what follows it, less
// the wait's own cost: the median of up to ten keys, so that a stray
// moment of other work (the text buffer growing, a timer of the platform)
// does not count as typing.
double TypeKeys(QWidget& editor)
{
    editor.activateWindow();
    editor.setFocus();
    RunEventsFor(kBeforeKeysMs);
    const double idle = IdleCpuMs();
    std::vector<double> keys;
    double spent = 0;
    while (keys.size() < kMaxKeys && (keys.empty() || spent < kCpuBudgetMs)) {
        const double start = CpuMs();
        PressKey(editor, Qt::Key_X);
        RunEventsFor(kAfterKeyMs);
        keys.push_back(CpuMs() - start);
        spent += keys.back();
    }
    return std::max(0.0, Median(keys) - idle);
}

void PutVorliskCaret(CVorliskView& view, const Content& content, Place place)
{
    const std::size_t size = view.Text().size();
    const std::size_t at = place == Place::End ? size : place == Place::Middle ? content.middle : 0;
    view.SelectBytes(at, at);
    RunEventsFor(kBeforeKeysMs);
}

void PutPlainCaret(QPlainTextEdit& plain, Place place)
{
    QTextCursor cursor(plain.document());
    if (place == Place::End)
        cursor.movePosition(QTextCursor::End);
    else if (place == Place::Middle)
        cursor.setPosition(plain.document()->characterCount() / 2);
    plain.setTextCursor(cursor);
    plain.ensureCursorVisible();
    RunEventsFor(kBeforeKeysMs);
}

std::string PathFor(const std::string& work, std::size_t index)
{
    return work + "/content-" + std::to_string(index) + ".txt";
}

void OpenIdle(BenchProgram& program, const std::string& path)
{
    program.New();
    program.Open(path);
    RunEventsFor(kIdleWrapMs);
}

// A screen reader as Orca is one: after each caret move it reads the
// character and the line at the caret.
void ReadAtCaret(QAccessibleEvent& event)
{
    if (event.type() != QAccessible::TextCaretMoved)
        return;
    QAccessibleInterface* face = event.accessibleInterface();
    QAccessibleTextInterface* text = face ? face->textInterface() : nullptr;
    if (text == nullptr)
        return;
    int start = 0, end = 0;
    const int caret = text->cursorPosition();
    text->textAtOffset(caret, QAccessible::CharBoundary, &start, &end);
    text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end);
}

struct PerPlace {
    std::vector<double> vorlisk[3], other[3];
};

Row TypingRow(const Content& content, Place place, double vorlisk, double plain)
{
    const std::string what = std::string("Key ") + PlaceName(place) + ", " + content.name;
    if (content.isLog)
        return Compare(what, vorlisk, plain, "ms", "QPlainTextEdit", "≤ 0.5 ms", vorlisk <= 0.5);
    return Compare(what, vorlisk, plain, "ms", "QPlainTextEdit", "≤ 2 ms, ≤ 1×", vorlisk <= 2 && vorlisk <= plain);
}

} // namespace

std::vector<Row> MeasureTyping(BenchProgram& program, const std::vector<Content>& contents, const std::string& work,
                               int runs)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::string path = PathFor(work, i);
        WriteFile(path, contents[i].bytes);
        PerPlace costs;
        for (int r = 0; r < runs; ++r) {
            std::fprintf(stderr, "typing, %s, run %d/%d\n", contents[i].name.c_str(), r + 1, runs);
            OpenIdle(program, path);
            program.OpenInPlain(path);
            for (std::size_t p = 0; p < 3; ++p) {
                PutVorliskCaret(program.View(), contents[i], kPlaces[p]);
                costs.vorlisk[p].push_back(TypeKeys(program.View()));
                PutPlainCaret(program.Plain(), kPlaces[p]);
                costs.other[p].push_back(TypeKeys(program.Plain()));
            }
            program.Plain().clear();
        }
        for (std::size_t p = 0; p < 3; ++p)
            rows.push_back(TypingRow(contents[i], kPlaces[p], Median(costs.vorlisk[p]), Median(costs.other[p])));
    }
    program.New();
    return rows;
}

std::vector<Row> MeasureTypingWithReader(BenchProgram& program, const std::vector<Content>& contents,
                                         const std::string& work, int runs)
{
    std::vector<Row> rows;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const std::string path = PathFor(work, i) + ".reader";
        WriteFile(path, contents[i].bytes);
        PerPlace costs; // vorlisk: with a reader; other: without
        for (int r = 0; r < runs; ++r) {
            std::fprintf(stderr, "typing with a screen reader, %s, run %d/%d\n", contents[i].name.c_str(), r + 1,
                         runs);
            for (const bool reader : {false, true}) {
                OpenIdle(program, path);
                const AnnouncementHandler previous = SetAnnouncementHandler(ReadAtCaret);
                QAccessible::setActive(reader);
                for (std::size_t p = 0; p < 3; ++p) {
                    PutVorliskCaret(program.View(), contents[i], kPlaces[p]);
                    (reader ? costs.vorlisk : costs.other)[p].push_back(TypeKeys(program.View()));
                }
                QAccessible::setActive(false);
                SetAnnouncementHandler(previous);
            }
        }
        for (std::size_t p = 0; p < 3; ++p) {
            const double with = Median(costs.vorlisk[p]), without = Median(costs.other[p]);
            rows.push_back(Compare(std::string("Key ") + PlaceName(kPlaces[p]) + ", " + contents[i].name +
                                       ", screen reader active",
                                   with, without, "ms", "without", contents[i].isLog ? "≤ 0.5 ms" : "",
                                   with <= 0.5));
        }
    }
    program.New();
    return rows;
}

} // namespace bench
