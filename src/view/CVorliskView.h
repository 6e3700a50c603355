// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The log view: the one edit control that holds the whole log text, and the
// one class that speaks to QScintilla. Everything else reaches the text through
// the TextHolder face.

#include "text/TextHolder.h"
#include "view/LineIndex.h"
#include "view/LogAccessibility.h"

#include <Qsci/qsciscintillabase.h>

#include <QSet>

#include <cstddef>
#include <optional>
#include <string_view>

class QMimeData;

class CVorliskView : public QsciScintillaBase, public TextHolder, public LineIndex {
    Q_OBJECT
public:
    explicit CVorliskView(QWidget* parent = nullptr);

    // TextHolder: the log's bytes, exactly as they stand.
    std::string_view Text() const override;
    void SetText(std::string_view text) override;
    void AppendAtEnd(std::string_view text) override;

    // After every New and Open: the fixed-pitch font (and the tab stops that
    // depend on it) again, caret and view at the start.
    void OnInitialUpdate();

    QFont ViewFont() const { return m_font; }

    // The log has just been stored or put in fresh: the next edit of the
    // operator marks it modified again.
    void SetSavePoint();

    // The edit commands and their enable rules.
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    bool CanUndo() const;
    bool HasSelection() const;
    static bool CanPaste();

    // The Add QSO command: cut the log at its end-of-log marker, then enter
    // contacts one after another in the entry dialog until it is closed
    // (the dialog runs on; this returns at once).
    void OnAddQso();

    // What screen readers are told and asked (LogViewAccessible).
    LogAccessibility& Accessibility() { return m_accessibility; }
    // While a screen reader is active the editor keeps its UTF-16 line index.
    void KeepLineIndex(bool keep);

    // LineIndex. The UTF-16 offsets are there while the line index is kept.
    std::size_t LineCount() const override;
    std::size_t LineOfPosition(std::size_t position) const override;
    std::size_t LineStart(std::size_t line) const override;
    std::size_t LineOfUtf16(std::size_t offset) const override;
    std::size_t LineStartUtf16(std::size_t line) const override;
    std::string_view Bytes(std::size_t start, std::size_t end) const override;

    // Caret, selection, geometry and edits by byte position, for the
    // accessible face of the view.
    std::size_t CaretPosition() const;
    std::size_t AnchorPosition() const;
    void SelectBytes(std::size_t anchor, std::size_t caret);
    // The screen rectangle of the characters [start, end) on one line.
    QRect TextRect(std::size_t start, std::size_t end) const;
    std::optional<std::size_t> PositionAtScreenPoint(QPoint point) const;
    void ScrollIntoView(std::size_t start, std::size_t end);
    // Replaces the bytes [start, end) as typing over a selection would: one
    // undo step; false (after a beep and TextLimitReached) when it does not fit.
    bool ReplaceRange(std::size_t start, std::size_t end, std::string_view bytes);

signals:
    // The operator changed the text (typing, clipboard, undo) or a contact line
    // was appended: the log is now modified.
    void ModifiedByUser();
    // The text is about to change, by any means: the operator's edits and the
    // program's own replacing and appending alike.
    void TextChanging();
    // A line was appended at the end (AppendAtEnd), after ModifiedByUser.
    void AppendedAtEnd();
    // Selection or undo availability may have changed.
    void EditStateChanged();
    // Typed or pasted text was cut short at the size limit.
    void TextLimitReached();
    // Keypad plus pressed in the editor: the Add QSO command.
    void AddQsoKey();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

    // Copy, Cut, the primary selection and dragging out hand over the
    // selection's exact bytes (LogClipboardData); Paste, a middle click and a
    // drop put in exactly those bytes, or text of other programs with CR LF
    // line ends. What does not fit the log is refused whole.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    // Where a middle click takes its text from: the primary selection, on
    // systems that have one.
    virtual const QMimeData* PrimarySelection() const;
    // Drops `bytes` at `position`. `fromThisView`: they were dragged out of
    // this view's selection, which a move takes away and a drop onto itself
    // leaves in place. False when the drop was refused.
    bool DropBytes(long position, std::string_view bytes, bool fromThisView, bool moving);

private:
    void ConfigureEditor();
    void ConfigureKeys();
    void ApplyFont();
    void SetWrapping(bool wrap);
    void ShowStart();
    // Selects [anchor, caret] and keeps the caret in view, without the
    // editor wrapping every line first.
    void ShowCaretAt(std::size_t anchor, std::size_t caret);
    void KeepCaretInView();
    // What AppendAtEnd needs to repaint only what changed (CVorliskViewAppend.cpp).
    struct ScreenBeforeAppend;
    std::optional<ScreenBeforeAppend> ScreenIfEndShown() const;
    void RepaintAfterAppend(const ScreenBeforeAppend& before);
    // Styles the text up to `upTo` for a fast layout (SegmentStyles).
    void StyleSegments(std::size_t upTo);
    void InstallAccessibility();
    void LimitInsertion(int length);
    std::string_view SelectionBytes() const;
    long PositionAt(const QPointF& point) const;
    // Replaces the selection with `bytes` as one undo step; false (after a
    // beep and TextLimitReached) when the result would not fit.
    bool ReplaceSelection(std::string_view bytes);
    void InsertFrom(const QMimeData* data);
    void HideDropCaret();
    bool RefuseTyping(std::size_t bytes);
    // LogFits for the view's text, which is read only where the limit is near.
    bool FitsTyping(std::size_t insertBytes, std::size_t removeStart = 0, std::size_t removeEnd = 0) const;
    void ReportLimit();
    bool IsMappedKey(int qtKey, int scintillaModifiers);

    long Send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const
    {
        return SendScintilla(message, wParam, lParam);
    }

    QFont m_font;
    QSet<unsigned long> m_mappedKeys; // the keys given back to the editor's key map
    int m_programChange = 0; // > 0 while the program itself replaces or appends
    bool m_keepCaretInView = false; // until a paint leaves the caret in view
    LogAccessibility m_accessibility{*this};
};
