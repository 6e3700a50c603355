// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/SingleDocTemplate.h"

#include "files/FileError.h"
#include "files/FileIdentity.h"
#include "framework/CDocument.h"
#include "framework/MessageBox.h"

#include <utility>

SingleDocTemplate::SingleDocTemplate(CDocument& document, std::function<void()> initialUpdate)
    : m_document(document), m_initialUpdate(std::move(initialUpdate))
{
}

bool SingleDocTemplate::MakeNewDocument()
{
    m_document.SetTitle(CDocument::UntitledTitle());
    if (!m_document.OnNewDocument())
        return false;
    m_initialUpdate();
    return true;
}

bool SingleDocTemplate::NewDocument()
{
    if (!m_document.SaveModified())
        return false;
    return MakeNewDocument();
}

FileResult SingleDocTemplate::OpenDocumentFile(const std::string& path)
{
    using Status = FileResult::Status;
    // The open document is the file itself, whatever name, link or relative
    // path leads to it now.
    const std::string& openPath = m_document.GetPathName();
    if (!openPath.empty() && (FullPath(path) == openPath || IsSameFile(path, openPath)))
        return FileResult::With(Status::AlreadyOpen);
    if (!m_document.SaveModified())
        return FileResult::With(Status::Cancelled);
    // The document's path is the file's real path; a file without one (it
    // vanished, or a link leads nowhere or in a loop) cannot be opened.
    const RealPathResult real = RealPath(path);
    if (real.error != 0) {
        FileResult result = FileResult::With(Status::NotOpened);
        result.message = FileErrorMessage(real.error, path);
        result.errorNumber = real.error;
        ShowMessageBox(BytesText(result.message));
        return result;
    }
    const FileResult result = m_document.OnOpenDocument(path);
    if (result.status == Status::Failed)
        MakeNewDocument();
    if (!result.Ok())
        return result;
    m_document.SetPathName(real.path);
    m_initialUpdate();
    return result;
}

bool SingleDocTemplate::OpenRecovered(const std::string& path, std::string text, const FileStamp& diskStamp)
{
    if (!m_document.SaveModified())
        return false;
    m_document.OnRecoverDocument(path, std::move(text), diskStamp);
    m_initialUpdate();
    return true;
}
