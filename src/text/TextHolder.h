// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The one narrow face through which anything reaches a document's text.
// The view implements it on the edit control; tests keep the text in memory.
// Text is bytes, never re-encoded: NUL, lone CR and invalid UTF-8 pass through.

#include <string_view>

class TextHolder {
public:
    virtual ~TextHolder() = default;

    // The whole text. The view stays valid until the next change of the text.
    virtual std::string_view Text() const = 0;

    // Sets the whole text (as setting the window text does: no undo step,
    // does not mark the text as modified).
    virtual void SetText(std::string_view text) = 0;

    // Select the empty range at the very end, scroll the caret into view and
    // replace the selection with `text` (not undoable). Marks the text modified.
    virtual void AppendAtEnd(std::string_view text) = 0;
};
