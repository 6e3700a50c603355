// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Appending a contact line at the end of the log, and repainting only what
// the line changed on screen.
//
// Appending lines makes the editor repaint its whole window, and showing the
// new line moves every line above it up, which the editor also does by
// repainting everything (it never moves pixels): about a millisecond of text
// drawing at every contact, whatever the log holds. When the end of the log
// was on screen and nothing else is selected, the view keeps the editor's
// repaint requests back while it appends, moves the pixels of the lines
// above up itself, and repaints only from the line where the log ended down.
#include "view/CVorliskView.h"

#include <algorithm>

struct CVorliskView::ScreenBeforeAppend {
    long firstLine = 0;  // first display line on screen
    long endPosition = 0; // where the log ended
    int caretY = 0;       // top of the caret's display line
};

std::optional<CVorliskView::ScreenBeforeAppend> CVorliskView::ScreenIfEndShown() const
{
    if (!viewport()->isVisible() || !viewport()->updatesEnabled() || Send(SCI_GETSELECTIONEMPTY) == 0)
        return std::nullopt;
    ScreenBeforeAppend before;
    before.firstLine = Send(SCI_GETFIRSTVISIBLELINE);
    before.endPosition = Send(SCI_GETLENGTH);
    before.caretY = static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, Send(SCI_GETCURRENTPOS)));
    // The whole of the last line is on screen.
    const int endY = static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, before.endPosition));
    const auto lineHeight = static_cast<int>(Send(SCI_TEXTHEIGHT, 0));
    if (endY < 0 || endY + lineHeight > viewport()->height() || before.caretY < 0)
        return std::nullopt;
    return before;
}

void CVorliskView::AppendAtEnd(std::string_view text)
{
    const std::optional<ScreenBeforeAppend> before = ScreenIfEndShown();
    // While this is set the editor's requests to repaint are dropped; they
    // are made good by RepaintAfterAppend.
    if (before)
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, true);
    ++m_programChange;
    Send(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    const long end = Send(SCI_GETLENGTH);
    ShowCaretAt(static_cast<std::size_t>(end), static_cast<std::size_t>(end));
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETUNDOCOLLECTION, 1);
    --m_programChange;
    if (before) {
        // Styled now, so that painting the new line never finds text to
        // style outside what it repaints (the editor would then repaint all).
        StyleSegments(static_cast<std::size_t>(end));
        viewport()->setAttribute(Qt::WA_UpdatesDisabled, false);
        RepaintAfterAppend(*before);
    }
    emit ModifiedByUser();
    emit AppendedAtEnd();
    emit EditStateChanged();
}

void CVorliskView::RepaintAfterAppend(const ScreenBeforeAppend& before)
{
    const auto lineHeight = static_cast<int>(Send(SCI_TEXTHEIGHT, 0));
    const long moved = Send(SCI_GETFIRSTVISIBLELINE) - before.firstLine;
    const int height = viewport()->height();
    if (moved < 0 || moved * lineHeight >= height) {
        viewport()->update();
        return;
    }
    const int shift = static_cast<int>(moved) * lineHeight;
    if (shift > 0)
        viewport()->scroll(0, -shift);
    // From the top of the line where the log ended (its wrapping may have
    // changed) or of the caret's old place, whichever is higher, down.
    const long endLine = Send(SCI_LINEFROMPOSITION, before.endPosition);
    const auto endLineY = static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, Send(SCI_POSITIONFROMLINE, endLine)));
    const int top = std::max(0, std::min(endLineY, before.caretY - shift));
    viewport()->update(QRect(0, top, viewport()->width(), height - top));
}
