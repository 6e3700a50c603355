// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/LogAccessibility.h"

#include "text/ReadableChange.h"
#include "view/CVorliskView.h"

#include <algorithm>

namespace {
AnnouncementHandler& Handler()
{
    static AnnouncementHandler handler;
    return handler;
}
} // namespace

AnnouncementHandler SetAnnouncementHandler(AnnouncementHandler handler)
{
    // The previous handler is moved out before the new one goes in and is handed back, so a caller
    // can put it back later.
    AnnouncementHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

LogAccessibility::LogAccessibility(CVorliskView& view) : m_view(view), m_positions(view) {}

LogAccessibility::~LogAccessibility() { QAccessible::removeActivationObserver(this); }

void LogAccessibility::Start()
{
    QAccessible::installActivationObserver(this);
    // Installing the observer reports only later changes, so the state at start is applied once
    // here.
    accessibilityActiveChanged(QAccessible::isActive());
}

void LogAccessibility::accessibilityActiveChanged(bool active)
{
    m_readerActive = active;
    Track(active);
}

void LogAccessibility::Announce(QAccessibleEvent& event)
{
    // An empty std::function tests false, so setting nullptr sends events to the framework again.
    if (Handler())
        Handler()(event);
    else
        QAccessible::updateAccessibility(&event);
}

void LogAccessibility::Track(bool on)
{
    // Track runs on each activation change and from every Positions call, so repeating the current
    // state must keep the pending change and the cached offsets.
    if (on == m_tracking)
        return;
    m_tracking = on;
    m_pending.reset();
    m_positions.Forget();
    m_view.KeepLineIndex(on);
    // -1 matches no real offset, so after switching either way the next caret announcement goes
    // out in full.
    m_caretOffset = m_selectionStart = m_selectionEnd = -1;
    m_changedSinceCaret = true;
}

Utf16Positions& LogAccessibility::Positions()
{
    // A reader's question turns tracking on even without an activation notice. The pending change
    // is flushed so the offsets answered match what the reader was told.
    Track(true);
    AnnouncePendingChange();
    return m_positions;
}

void LogAccessibility::BeforeChange(std::size_t position, std::size_t removedLength, std::size_t insertedLength)
{
    if (!m_tracking)
        return;
    // The change before this one is done by now.
    AnnouncePendingChange();
    PendingChange change{position, {}, insertedLength};
    // The removed bytes must be copied now, since they are gone after the change. Without a
    // listener only the position is needed, to move the cached offsets.
    if (m_readerActive)
        change.removed = m_view.Bytes(position, position + removedLength);
    m_pending = std::move(change);
    // One queued call at a time: a burst of changes in one pass of the event loop posts a single
    // announcement, and each later BeforeChange flushes the change before it directly.
    if (!m_announceQueued) {
        m_announceQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_announceQueued = false;
                AnnounceAll();
            },
            Qt::QueuedConnection);
    }
}

void LogAccessibility::SelectionMayHaveMoved()
{
    if (m_tracking)
        AnnounceAll();
}

void LogAccessibility::AnnounceAll()
{
    AnnouncePendingChange();
    AnnounceCaret();
}

void LogAccessibility::AnnouncePendingChange()
{
    if (!m_pending)
        return;
    // Taken out and cleared first, so the change is announced once even where this returns early.
    const PendingChange pending = std::move(*m_pending);
    m_pending.reset();
    // A change can shift the offset of a caret whose byte position stayed the same, so the caret
    // is reported again.
    m_changedSinceCaret = true;
    m_positions.TextChangedFrom(pending.position);
    if (!m_readerActive)
        return;
    // The bytes around the change tell what the reader sees change.
    const std::size_t windowStart = pending.position - std::min<std::size_t>(pending.position, 3);
    const std::size_t windowEnd = std::min(m_positions.ByteLength(), pending.position + pending.insertedLength + 16);
    const ReadableChange change = DescribeChange(m_view.Bytes(windowStart, windowEnd), pending.position - windowStart,
                                                 pending.removed, pending.insertedLength);
    if (change.removed == change.inserted)
        return;
    const int offset = static_cast<int>(m_positions.OffsetOf(windowStart + change.position));
    const QString removed = QString::fromStdString(change.removed);
    const QString inserted = QString::fromStdString(change.inserted);
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent event(&m_view, offset, inserted);
        Announce(event);
    } else if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(&m_view, offset, removed);
        Announce(event);
    } else {
        QAccessibleTextUpdateEvent event(&m_view, offset, removed, inserted);
        Announce(event);
    }
}

void LogAccessibility::AnnounceCaret()
{
    if (!m_tracking || !m_readerActive)
        return;
    const std::size_t caret = m_view.CaretPosition();
    const std::size_t anchor = m_view.AnchorPosition();
    if (!m_changedSinceCaret && caret == m_caret && anchor == m_anchor)
        return;
    m_changedSinceCaret = false;
    m_caret = caret;
    m_anchor = anchor;
    const int caretOffset = static_cast<int>(m_positions.OffsetOf(caret));
    // An anchor on the caret needs no second lookup.
    const int anchorOffset = anchor == caret ? caretOffset : static_cast<int>(m_positions.OffsetOf(anchor));
    const int start = std::min(caretOffset, anchorOffset);
    const int end = std::max(caretOffset, anchorOffset);
    const bool hadSelection = m_selectionStart != m_selectionEnd;
    // A selection event goes out only if there is or was a selection and its bounds differ. A
    // caret moving with nothing selected sends just the cursor event. If 5..9 was reported and the
    // caret now sits at 7 with nothing selected, an empty 7..7 selection clears it.
    if ((start != end || hadSelection) && (start != m_selectionStart || end != m_selectionEnd)) {
        QAccessibleTextSelectionEvent event(&m_view, start, end);
        event.setCursorPosition(caretOffset);
        Announce(event);
    }
    if (caretOffset != m_caretOffset) {
        QAccessibleTextCursorEvent event(&m_view, caretOffset);
        Announce(event);
    }
    m_caretOffset = caretOffset;
    m_selectionStart = start;
    m_selectionEnd = end;
}
