// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/LogViewAccessible.h"

#include "text/LineEnds.h"
#include "text/ReadableText.h"
#include "text/ReadableWords.h"
#include "view/CVorliskView.h"

#include <algorithm>
#include <optional>

// Registers the view under the editable-text role with the accessible name "Log", so readers treat
// it as a text field.
LogViewAccessible::LogViewAccessible(CVorliskView* view)
    : QAccessibleWidget(view, QAccessible::EditableText, QStringLiteral("Log"))
{
}

CVorliskView* LogViewAccessible::View() const { return static_cast<CVorliskView*>(widget()); }

// Hands out this object for the text and editable-text interfaces, so readers query text and edit
// through the methods below; any other interface type goes to the widget's default.
void* LogViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State LogViewAccessible::state() const
{
    // The flags are added on top of the widget's own state every time, whatever that state holds.
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    return state;
}

std::size_t LogViewAccessible::PositionOf(int offset) const
{
    // PlaceOf gives the byte position of the character holding the offset plus how many UTF-16
    // units into it the offset lies; dropping that count maps an offset between surrogate halves
    // to the pair's first byte.
    return View()->Accessibility().Positions().PlaceOf(static_cast<std::size_t>(offset)).position;
}

int LogViewAccessible::OffsetOf(std::size_t position) const
{
    // Positions rounds a byte inside a character down to that character's start and remembers the
    // result, so nearby lookups that follow walk fewer bytes.
    return static_cast<int>(View()->Accessibility().Positions().OffsetOf(position));
}

bool LogViewAccessible::ToPosition(int offset, std::size_t* position) const
{
    const int count = characterCount();
    // Offsets are checked against the UTF-16 length, not bytes: with 10 units, -1 becomes 10 (the
    // byte end of the text), while 11 or -3 give false.
    if (offset == -1)
        offset = count;
    else if (offset == -2)
        offset = cursorPosition();
    if (offset < 0 || offset > count)
        return false;
    *position = PositionOf(offset);
    return true;
}

// -------------------------------------------------------- selection, caret

void LogViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const std::size_t caret = View()->CaretPosition();
    const std::size_t anchor = View()->AnchorPosition();
    // The one selection runs between caret and anchor, in either order; when they meet there is
    // none, and any index but 0 also gives 0 to 0.
    if (selectionIndex != 0 || caret == anchor)
        return;
    *startOffset = OffsetOf(std::min(caret, anchor));
    *endOffset = OffsetOf(std::max(caret, anchor));
}

int LogViewAccessible::selectionCount() const
{
    return View()->CaretPosition() != View()->AnchorPosition() ? 1 : 0;
}

// Only one selection exists, so adding one replaces it.
void LogViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void LogViewAccessible::removeSelection(int selectionIndex)
{
    // Collapsing at the caret keeps the caret where it was.
    if (selectionIndex == 0)
        View()->SelectBytes(View()->CaretPosition(), View()->CaretPosition());
}

void LogViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    std::size_t start = 0;
    std::size_t end = 0;
    // Nothing changes unless both offsets map to positions; they are passed in the order given.
    if (selectionIndex == 0 && ToPosition(startOffset, &start) && ToPosition(endOffset, &end))
        View()->SelectBytes(start, end);
}

int LogViewAccessible::cursorPosition() const { return OffsetOf(View()->CaretPosition()); }

void LogViewAccessible::setCursorPosition(int position)
{
    std::size_t at = 0;
    // Moving the caret this way drops any selection.
    if (ToPosition(position, &at))
        View()->SelectBytes(at, at);
}

// ------------------------------------------------------------------- text

int LogViewAccessible::characterCount() const
{
    // Read from the line index's totals, so no bytes of the log are walked.
    return static_cast<int>(View()->Accessibility().Positions().Length());
}

QString LogViewAccessible::Readable(ByteRange range) const
{
    // ReadableText gives the same text whose UTF-16 units Positions counts, so offsets and
    // returned strings agree.
    return QString::fromStdString(ReadableText(View()->Bytes(range.start, range.end)));
}

QString LogViewAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    // Only -1 is accepted here; -2 falls into the range check and gives an empty string.
    if (endOffset == -1)
        endOffset = count;
    if (startOffset < 0 || startOffset > endOffset || endOffset > count)
        return {};
    Utf16Positions& positions = View()->Accessibility().Positions();
    const Utf16Positions::Place from = positions.PlaceOf(static_cast<std::size_t>(startOffset));
    const Utf16Positions::Place to = positions.PlaceOf(static_cast<std::size_t>(endOffset));
    // An offset between the two halves of a surrogate pair: the pair's
    // character is read, and the half outside the range cut off.
    const std::size_t end = to.into > 0 ? positions.CharacterAt(to.position).end : to.position;
    // For a surrogate pair P at units 0–1 followed by "a", offsets 1 to 3 give from.into 1 and to
    // at the end of "a"; the text read is "Pa" and mid(1, 2) returns P's low half and "a".
    return Readable({from.position, end}).mid(static_cast<qsizetype>(from.into), endOffset - startOffset);
}

ByteRange LogViewAccessible::ItemAt(std::size_t position, QAccessible::TextBoundaryType boundaryType) const
{
    Utf16Positions& positions = View()->Accessibility().Positions();
    // Sentence, paragraph and line boundaries all fall to the default: the whole log line with its
    // line end.
    switch (boundaryType) {
    case QAccessible::NoBoundary:
        return {0, positions.ByteLength()};
    case QAccessible::CharBoundary:
        return positions.CharacterAt(position);
    case QAccessible::WordBoundary: {
        // Words end at line ends, so the line's bytes are enough.
        if (position >= positions.ByteLength())
            return {position, position};
        const ByteRange line = positions.LineAt(position);
        // WordAt works on the line's own bytes, so the position is made relative to the line start
        // and the result shifted back.
        const ByteRange word = WordAt(View()->Bytes(line.start, line.end), position - line.start);
        return {line.start + word.start, line.start + word.end};
    }
    default:
        return positions.LineAt(position);
    }
}

QString LogViewAccessible::TextOfItem(int offset, QAccessible::TextBoundaryType boundaryType, Side side,
                                      int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    std::size_t position = 0;
    if (!ToPosition(offset, &position))
        return {};
    Utf16Positions& positions = View()->Accessibility().Positions();
    ByteRange item = ItemAt(position, boundaryType);
    if (side == Side::Before) {
        // Before the first item there is nothing: an empty range at 0.
        if (item.start == 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        // Steps back one whole character from the item's start and takes the item holding it,
        // which ends where the current one begins.
        item = ItemAt(positions.CharacterAt(item.start - 1).start, boundaryType);
    } else if (side == Side::After) {
        // After the last item: an empty range at the end, in UTF-16 units.
        if (item.end >= positions.ByteLength()) {
            *startOffset = *endOffset = characterCount();
            return {};
        }
        item = ItemAt(item.end, boundaryType);
    }
    *startOffset = OffsetOf(item.start);
    *endOffset = OffsetOf(item.end);
    return Readable(item);
}

QString LogViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    return TextOfItem(offset, boundaryType, Side::Before, startOffset, endOffset);
}

QString LogViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const
{
    return TextOfItem(offset, boundaryType, Side::After, startOffset, endOffset);
}

QString LogViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const
{
    return TextOfItem(offset, boundaryType, Side::At, startOffset, endOffset);
}

// --------------------------------------------------------------- geometry

QRect LogViewAccessible::characterRect(int offset) const
{
    std::size_t position = 0;
    if (!ToPosition(offset, &position))
        return {};
    // The rectangle covers the whole character, so both halves of a surrogate pair get the same
    // one; at the end of the text the range is empty.
    const ByteRange character = View()->Accessibility().Positions().CharacterAt(position);
    return View()->TextRect(character.start, character.end);
}

int LogViewAccessible::offsetAtPoint(const QPoint& point) const
{
    const std::optional<std::size_t> position = View()->PositionAtScreenPoint(point);
    // -1 tells the reader the point is not over the text.
    return position ? OffsetOf(*position) : -1;
}

void LogViewAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    std::size_t start = 0;
    std::size_t end = 0;
    if (ToPosition(startIndex, &start) && ToPosition(endIndex, &end))
        View()->ScrollIntoView(start, end);
}

QString LogViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One font and one colour for the whole log.
    std::size_t position = 0;
    // The one range spans the whole text when the offset is valid, and no attribute string is
    // given.
    const bool valid = ToPosition(offset, &position);
    *startOffset = valid ? 0 : -1;
    *endOffset = valid ? characterCount() : -1;
    return {};
}

// ---------------------------------------------------------------- editing

void LogViewAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void LogViewAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void LogViewAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    std::size_t start = 0;
    std::size_t end = 0;
    // Offsets that do not map make the edit do nothing.
    if (!ToPosition(startOffset, &start) || !ToPosition(endOffset, &end))
        return;
    // Text from a reader comes as text from other programs does: UTF-8 with
    // CR LF line ends.
    const QByteArray utf8 = text.toUtf8();
    // min and max let a reader pass the ends in either order.
    View()->ReplaceRange(std::min(start, end), std::max(start, end),
                         WithCrLfLineEnds(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

QAccessibleInterface* LogViewAccessibleFactory(const QString& className, QObject* object)
{
    // Only views of this class get the interface; for any other object nullptr leaves the choice
    // to other factories.
    if (className == QLatin1String("CVorliskView")) {
        if (auto* view = qobject_cast<CVorliskView*>(object))
            return new LogViewAccessible(view);
    }
    return nullptr;
}
