// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The Open and Save As file dialogs, replaceable in tests. Paths are bytes,
// as the file system has them.

#include <optional>
#include <string>

class QUrl;
class QWidget;

class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // The chosen file's path, or nothing when the dialog was cancelled. Once a
    // file was chosen, the working folder is that file's folder (a later New
    // reads the header template from there).
    std::optional<std::string> AskOpenPath(QWidget* parent);
    // `proposedPath` stands in the name box: the log's full path, or its title
    // for a log that has none.
    std::optional<std::string> AskSavePath(QWidget* parent, const std::string& proposedPath);

    // The real dialogs: titled "Open" and "Save As", starting in the working
    // folder each time, listing every file, adding no extension; Save As
    // wants an existing folder and asks before replacing a file. They are the
    // desktop's own dialogs where the desktop offers them (its platform theme
    // or the desktop portal), else the program's built-in dialog with the one
    // filter "All Files (*.*)". Neither leaves a settings file of the toolkit
    // behind.
    static FileDialogs& System();

protected:
    virtual std::optional<std::string> ChooseOpenPath(QWidget* parent) = 0;
    virtual std::optional<std::string> ChooseSavePath(QWidget* parent, const std::string& proposedPath) = 0;
};

// The path of the file a desktop dialog chose. A URL's percent-encoded path
// keeps the name's bytes; a name that was not valid UTF-8 and came back as
// text (U+FFFD in place of its bad bytes) is found again among its folder's
// entries when exactly one of them shows as that name.
std::string ChosenFileBytes(const QUrl& url);
