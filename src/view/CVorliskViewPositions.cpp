// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The log view's lines, positions and geometry in bytes, and edits by
// position: what its accessible face (LogViewAccessible) asks of it.
#include "view/CVorliskView.h"

#include <algorithm>

static_assert(sizeof(long) == sizeof(void*), "the editor returns pointers as long");

void CVorliskView::KeepLineIndex(bool keep)
{
    Send(keep ? SCI_ALLOCATELINECHARACTERINDEX : SCI_RELEASELINECHARACTERINDEX, SC_LINECHARACTERINDEX_UTF16);
}

std::size_t CVorliskView::LineCount() const { return static_cast<std::size_t>(Send(SCI_GETLINECOUNT)); }

std::size_t CVorliskView::LineOfPosition(std::size_t position) const
{
    return static_cast<std::size_t>(Send(SCI_LINEFROMPOSITION, position));
}

std::size_t CVorliskView::LineStart(std::size_t line) const
{
    if (line >= LineCount())
        return static_cast<std::size_t>(Send(SCI_GETLENGTH));
    return static_cast<std::size_t>(Send(SCI_POSITIONFROMLINE, line));
}

std::size_t CVorliskView::LineOfUtf16(std::size_t offset) const
{
    return static_cast<std::size_t>(Send(SCI_LINEFROMINDEXPOSITION, offset, SC_LINECHARACTERINDEX_UTF16));
}

std::size_t CVorliskView::LineStartUtf16(std::size_t line) const
{
    return static_cast<std::size_t>(Send(SCI_INDEXPOSITIONFROMLINE, line, SC_LINECHARACTERINDEX_UTF16));
}

std::string_view CVorliskView::Bytes(std::size_t start, std::size_t end) const
{
    const auto length = static_cast<std::size_t>(Send(SCI_GETLENGTH));
    end = std::min(end, length);
    if (start >= end)
        return {};
    // The editor keeps its text with a gap where the last change was; a range
    // moves the gap only when it spans it, and then by the range's bytes.
    const auto* bytes = reinterpret_cast<const char*>(Send(SCI_GETRANGEPOINTER, start, static_cast<long>(end - start)));
    return {bytes, end - start};
}

std::size_t CVorliskView::CaretPosition() const { return static_cast<std::size_t>(Send(SCI_GETCURRENTPOS)); }

std::size_t CVorliskView::AnchorPosition() const { return static_cast<std::size_t>(Send(SCI_GETANCHOR)); }

void CVorliskView::SelectBytes(std::size_t anchor, std::size_t caret)
{
    Send(SCI_SETSEL, anchor, static_cast<long>(caret));
}

QRect CVorliskView::TextRect(std::size_t start, std::size_t end) const
{
    const long x = Send(SCI_POINTXFROMPOSITION, 0, static_cast<long>(start));
    const long y = Send(SCI_POINTYFROMPOSITION, 0, static_cast<long>(start));
    long width = Send(SCI_POINTXFROMPOSITION, 0, static_cast<long>(end)) - x;
    // The last character of a line, or of a wrapped part of it: one
    // character's width of the font.
    if (width <= 0 || Send(SCI_POINTYFROMPOSITION, 0, static_cast<long>(end)) != y)
        width = SendScintilla(SCI_TEXTWIDTH, STYLE_DEFAULT, "n");
    const long height = Send(SCI_TEXTHEIGHT, LineOfPosition(start));
    const QPoint topLeft = viewport()->mapToGlobal(QPoint(static_cast<int>(x), static_cast<int>(y)));
    return {topLeft, QSize(static_cast<int>(width), static_cast<int>(height))};
}

std::optional<std::size_t> CVorliskView::PositionAtScreenPoint(QPoint point) const
{
    const QPoint local = viewport()->mapFromGlobal(point);
    if (local.x() < 0 || local.y() < 0)
        return std::nullopt;
    const long position = Send(SCI_CHARPOSITIONFROMPOINTCLOSE, static_cast<unsigned long>(local.x()), local.y());
    if (position < 0)
        return std::nullopt;
    return static_cast<std::size_t>(position);
}

void CVorliskView::ScrollIntoView(std::size_t start, std::size_t end)
{
    // The start first, the end as well where it fits.
    Send(SCI_SCROLLRANGE, end, static_cast<long>(start));
}

bool CVorliskView::ReplaceRange(std::size_t start, std::size_t end, std::string_view bytes)
{
    Send(SCI_SETSEL, start, static_cast<long>(end));
    return ReplaceSelection(bytes);
}
