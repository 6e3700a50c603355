// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The log view as screen readers see it: an editable, multi-line text with
// caret, selection, characters, words and lines, in UTF-16 offsets of the
// log's readable text (ReadableText). Offsets are mapped through the line
// index (LogAccessibility, Utf16Positions), never counted from the start of
// the log; the editor's own accessible object did that on every caret move.

#include <QAccessibleWidget>

#include <cstddef>

class CVorliskView;
struct ByteRange;

class LogViewAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit LogViewAccessible(CVorliskView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    using QAccessibleWidget::text;

    // Selection and caret.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    // Text. A line is a line of the log with its line end; sentences and
    // paragraphs are lines too.
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;

    // Geometry, in screen coordinates.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Editing, as typing would: one undo step, refused when it does not fit.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    enum class Side { Before, At, After };
    CVorliskView* View() const;
    std::size_t PositionOf(int offset) const;
    int OffsetOf(std::size_t position) const;
    // The byte position for a reader's offset (-1: the end, -2: the caret),
    // or none when it lies outside the text.
    bool ToPosition(int offset, std::size_t* position) const;
    ByteRange ItemAt(std::size_t position, QAccessible::TextBoundaryType boundaryType) const;
    QString TextOfItem(int offset, QAccessible::TextBoundaryType boundaryType, Side side, int* startOffset,
                       int* endOffset) const;
    QString Readable(ByteRange range) const;
};

// Gives log views this accessible object.
QAccessibleInterface* LogViewAccessibleFactory(const QString& className, QObject* object);
