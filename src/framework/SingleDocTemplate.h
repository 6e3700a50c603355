// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The single-document template: one document and one view for the whole run;
// File New and File Open reuse them.

#include "files/FileResult.h"

#include <functional>
#include <string>

class CDocument;

class SingleDocTemplate {
public:
    // `initialUpdate` runs after every New and every successful Open (the view
    // sets its font again).
    SingleDocTemplate(CDocument& document, std::function<void()> initialUpdate);

    CDocument& Document() const { return m_document; }

    // File New: the save prompt, then a new untitled document. False when
    // the operator cancelled or the new document could not be made.
    bool NewDocument();

    // File Open of `path` (as the operator gave it; messages show it so):
    // Done (the file is now the document), AlreadyOpen (it was the open
    // document already: nothing happened), Cancelled (at the save prompt),
    // NotOpened (the document stays as it was) or Failed (reading began and
    // failed: a new untitled document replaced the old one).
    FileResult OpenDocumentFile(const std::string& path);

    // Unsaved changes a program left when it died, as the document (see
    // CDocument::OnRecoverDocument), after the save prompt. False when the
    // operator cancelled.
    bool OpenRecovered(const std::string& path, std::string text, const FileStamp& diskStamp);

private:
    bool MakeNewDocument();

    CDocument& m_document;
    std::function<void()> m_initialUpdate;
};
