// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the log view tells screen readers: text changes and caret moves, in
// UTF-16 offsets of the readable text. Nothing is kept or computed while no
// accessibility client is active, so typing costs the same as without it.
// While one is, the view keeps the editor's UTF-16 line index and reports
// every change of bytes before it is made; the change is announced once it
// is done (at the next change, when the caret is announced, or when the
// reader asks something), with offsets mapped through Utf16Positions.

#include "view/Utf16Positions.h"

#include <QAccessible>
#include <QObject>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

class CVorliskView;

// Where announcements go: to the accessibility framework, or to the handler
// installed here instead (tests, on platforms where no framework takes them);
// nullptr restores the framework. Returns the previous handler.
using AnnouncementHandler = std::function<void(QAccessibleEvent& event)>;
AnnouncementHandler SetAnnouncementHandler(AnnouncementHandler handler);

class LogAccessibility : public QObject, private QAccessible::ActivationObserver {
public:
    explicit LogAccessibility(CVorliskView& view);
    ~LogAccessibility() override;

    // Once the view is set up: follow clients coming and going.
    void Start();

    // The offsets of the view's text for the reader's questions: the line
    // index is kept from the first question on, and every change made so far
    // has been announced.
    Utf16Positions& Positions();

    // From the view, while it reports changes: the bytes [position,
    // position + removedLength) are about to be replaced by `insertedLength`
    // bytes (one of the two is 0).
    void BeforeChange(std::size_t position, std::size_t removedLength, std::size_t insertedLength);
    // From the view: the caret or the selection may have moved.
    void SelectionMayHaveMoved();

private:
    void accessibilityActiveChanged(bool active) override;
    void Track(bool on);
    void AnnouncePendingChange();
    void AnnounceCaret();
    void AnnounceAll();
    void Announce(QAccessibleEvent& event);

    struct PendingChange {
        std::size_t position = 0;
        std::string removed;
        std::size_t insertedLength = 0;
    };

    CVorliskView& m_view;
    Utf16Positions m_positions;
    bool m_readerActive = false; // an accessibility client listens
    bool m_tracking = false;     // the line index is kept, changes are reported
    std::optional<PendingChange> m_pending;
    bool m_announceQueued = false;
    // What the reader was last told: caret and selection in bytes (to see
    // cheaply that nothing moved) and in offsets.
    std::size_t m_caret = 0, m_anchor = 0;
    int m_caretOffset = -1, m_selectionStart = -1, m_selectionEnd = -1;
    bool m_changedSinceCaret = false;
};
