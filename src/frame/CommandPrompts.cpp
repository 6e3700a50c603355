// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frame/CommandPrompts.h"

#include "framework/CommandIds.h"

namespace {

// A closed range of command numbers, both ends included, and the prompt they all share; a single
// command has firstId equal to lastId.
struct PromptEntry {
    int firstId;
    int lastId;
    const char* text;
};

// One entry may cover a range of numbers (the recent-file entries share one prompt).
constexpr PromptEntry kPrompts[] = {
    {ID_IDLE_MESSAGE, ID_IDLE_MESSAGE, "Ready"},
    {ID_FILE_NEW, ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_SAVE, ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_SEND_MAIL, ID_FILE_SEND_MAIL, "Send the active document through electronic mail\nSend Mail"},
    {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, "Open this document"},
    {ID_EDIT_COPY, ID_EDIT_COPY, "Copy the selection and put it on the Clipboard\nCopy"},
    {ID_EDIT_CUT, ID_EDIT_CUT, "Cut the selection and put it on the Clipboard\nCut"},
    {ID_EDIT_PASTE, ID_EDIT_PASTE, "Insert Clipboard contents\nPaste"},
    {ID_EDIT_UNDO, ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_APP_ABOUT, ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_NEXT_PANE, ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_ADD_QSO, ID_ADD_QSO, "Add QSO"},
    {ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
};

// The whole prompt text as stored ("status\ntooltip"), or an empty string.
QString CommandPromptText(int commandId)
{
    // Entries are searched in table order and the first range that holds the number wins, so a
    // number covered twice gets the earlier text.
    for (const PromptEntry& entry : kPrompts) {
        if (commandId >= entry.firstId && commandId <= entry.lastId)
            return QString::fromLatin1(entry.text);
    }
    // A number in no range gives an empty string, which CommandPromptFor turns into an empty
    // status prompt and an empty tooltip.
    return {};
}

} // namespace

CommandPrompt CommandPromptFor(int commandId)
{
    const QString text = CommandPromptText(commandId);
    // Only the first newline splits: "Open an existing document\nOpen" gives the status prompt
    // "Open an existing document" and the tooltip "Open".
    const qsizetype newline = text.indexOf(QLatin1Char('\n'));
    // A text with no newline, such as "Add QSO", is all status prompt; its empty tooltip makes the
    // frame's toolbar button show no tooltip at all.
    if (newline < 0)
        return {text, {}};
    // Only the tooltip is cut to kMaxToolTipLength characters; the status part is kept whole.
    return {text.left(newline), text.mid(newline + 1).left(kMaxToolTipLength)};
}

// Each call repeats the table search and the split.
QString CommandStatusPrompt(int commandId)
{
    return CommandPromptFor(commandId).statusPrompt;
}

QString CommandToolTip(int commandId)
{
    return CommandPromptFor(commandId).toolTip;
}
