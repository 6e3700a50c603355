// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The log view's bytes moving in and out: cut, copy and paste, the X11
// primary selection and drag and drop. The log's own bytes travel exactly
// (LogClipboardData); every insertion is checked against the size limit
// before anything changes.
#include "view/CVorliskView.h"

#include "view/LogClipboardData.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
#include <string>

void CVorliskView::Cut() { Send(SCI_CUT); }

void CVorliskView::Copy() { Send(SCI_COPY); }

void CVorliskView::Paste() { InsertFrom(QApplication::clipboard()->mimeData(QClipboard::Clipboard)); }

bool CVorliskView::CanPaste() { return HoldsInsertableText(QApplication::clipboard()->mimeData()); }

std::string_view CVorliskView::SelectionBytes() const
{
    const std::string_view text = Text();
    const auto start = static_cast<std::size_t>(Send(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(Send(SCI_GETSELECTIONEND));
    if (start >= end || end > text.size())
        return {};
    return text.substr(start, end - start);
}

long CVorliskView::PositionAt(const QPointF& point) const
{
    const QPoint p = point.toPoint();
    return Send(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(p.x()), p.y());
}

bool CVorliskView::ReplaceSelection(std::string_view bytes)
{
    const auto start = static_cast<std::size_t>(Send(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(Send(SCI_GETSELECTIONEND));
    if (!FitsTyping(bytes.size(), start, end)) {
        ReportLimit();
        return false;
    }
    // Replacing the target takes a length, so NUL bytes go in too.
    Send(SCI_BEGINUNDOACTION);
    Send(SCI_SETTARGETRANGE, start, static_cast<long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
    const long after = Send(SCI_GETTARGETEND);
    Send(SCI_ENDUNDOACTION);
    Send(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(after));
    Send(SCI_SCROLLCARET);
    return true;
}

void CVorliskView::InsertFrom(const QMimeData* data)
{
    // No text at all, or an empty one: nothing to put in, and the selection
    // stays as it is.
    const std::optional<std::string> bytes = BytesToInsert(data);
    if (bytes && !bytes->empty())
        ReplaceSelection(*bytes);
}

QMimeData* CVorliskView::toMimeData(const QByteArray& text, bool rectangular) const
{
    // The editor hands over its selection cut at the first NUL; the bytes
    // are taken from the selection itself instead. (The view allows no
    // rectangular selections, see mousePressEvent.)
    const std::string_view selected = SelectionBytes();
    if (!selected.empty() && !rectangular)
        return new LogClipboardData(selected);
    return new LogClipboardData(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

bool CVorliskView::canInsertFromMimeData(const QMimeData* source) const
{
    // A drag of files or links is no text for the log.
    return HoldsInsertableText(source) && (source->hasFormat(kLogBytesMimeType) || !source->hasUrls());
}

QByteArray CVorliskView::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    rectangular = false;
    const std::optional<std::string> bytes = BytesToInsert(source);
    return bytes ? QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())) : QByteArray();
}

const QMimeData* CVorliskView::PrimarySelection() const
{
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard->supportsSelection() ? clipboard->mimeData(QClipboard::Selection) : nullptr;
}

void CVorliskView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton) {
        // The primary selection goes in where the middle button was pressed.
        setFocus();
        const std::optional<std::string> bytes = BytesToInsert(PrimarySelection());
        if (bytes && !bytes->empty()) {
            Send(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(PositionAt(e->position())));
            ReplaceSelection(*bytes);
        }
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier)) {
        // On X11 the editor takes Ctrl with a click for the start of a
        // rectangular selection, which a plain edit control does not have.
        QMouseEvent plain(e->type(), e->position(), e->scenePosition(), e->globalPosition(), e->button(),
                          e->buttons(), e->modifiers() & ~Qt::ControlModifier, e->pointingDevice());
        QsciScintillaBase::mousePressEvent(&plain);
        e->setAccepted(plain.isAccepted());
        return;
    }
    QsciScintillaBase::mousePressEvent(e);
}

void CVorliskView::HideDropCaret()
{
    QDragLeaveEvent leave;
    QsciScintillaBase::dragLeaveEvent(&leave);
}

void CVorliskView::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void CVorliskView::dragMoveEvent(QDragMoveEvent* e)
{
    if (!canInsertFromMimeData(e->mimeData())) {
        HideDropCaret();
        e->ignore();
        return;
    }
    QsciScintillaBase::dragMoveEvent(e);
}

void CVorliskView::dropEvent(QDropEvent* e)
{
    HideDropCaret();
    const std::optional<std::string> bytes =
        canInsertFromMimeData(e->mimeData()) ? BytesToInsert(e->mimeData()) : std::nullopt;
    if (!bytes || bytes->empty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    const bool fromThisView = e->source() == this;
    if (!DropBytes(PositionAt(e->position()), *bytes, fromThisView, e->dropAction() == Qt::MoveAction)) {
        // Refused: a move out of another program keeps its text there.
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
    }
}

bool CVorliskView::DropBytes(long position, std::string_view bytes, bool fromThisView, bool moving)
{
    const auto at = static_cast<std::size_t>(std::max(position, 0L));
    const auto start = static_cast<std::size_t>(Send(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(Send(SCI_GETSELECTIONEND));
    if (fromThisView && at >= start && at <= end && !(!moving && (at == start || at == end))) {
        // Dropped onto itself: nothing moves, the caret goes where it fell.
        Send(SCI_SETEMPTYSELECTION, at);
        return true;
    }
    const bool takeAway = fromThisView && moving;
    const bool fits = takeAway ? FitsTyping(bytes.size(), start, end) : FitsTyping(bytes.size());
    if (!fits) {
        ReportLimit();
        return false;
    }
    // Taking the text away and putting it in is one undo step.
    Send(SCI_BEGINUNDOACTION);
    std::size_t insertAt = at;
    if (takeAway) {
        Send(SCI_DELETERANGE, start, static_cast<long>(end - start));
        if (at > start)
            insertAt -= end - start;
    }
    Send(SCI_SETTARGETRANGE, insertAt, static_cast<long>(insertAt));
    SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.data());
    const long after = Send(SCI_GETTARGETEND);
    Send(SCI_ENDUNDOACTION);
    // The dropped text is selected, the caret at its end.
    Send(SCI_SETSEL, insertAt, after);
    return true;
}
