// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/SingleDocTemplate.h"

#include "framework/CDocument.h"
#include "framework/MessageBox.h"
#include "files/FileError.h"
#include "files/FileIdentity.h"

#include <utility>

SingleDocTemplate::SingleDocTemplate(CDocument& document, std::function<void()> initialUpdate)
    : m_document(document), m_initialUpdate(std::move(initialUpdate))
{
}

bool SingleDocTemplate::MakeNewDocument()
{
    m_document.SetTitle(QStringLiteral("Untitled"));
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

SingleDocTemplate::OpenResult SingleDocTemplate::OpenDocumentFile(const std::string& path)
{
    // The open log is the file itself, whatever name, link or relative path
    // leads to it now.
    const std::string& openPath = m_document.GetPathName();
    if (!openPath.empty() && (FullPath(path) == openPath || IsSameFile(path, openPath)))
        return OpenResult::AlreadyOpen;
    if (!m_document.SaveModified())
        return OpenResult::Cancelled;
    // The log's path is the file's real path; a file without one (it vanished,
    // or a link leads nowhere or in a loop) cannot be opened.
    const RealPathResult real = RealPath(path);
    if (real.error != 0) {
        ShowMessage(BytesText(FileErrorMessage(real.error, path)));
        return OpenResult::CannotOpen;
    }
    bool beganLoading = false;
    if (!m_document.OnOpenDocument(path, beganLoading)) {
        if (!beganLoading)
            return OpenResult::CannotOpen;
        MakeNewDocument();
        return OpenResult::LoadFailed;
    }
    m_document.SetPathName(real.path);
    m_initialUpdate();
    return OpenResult::Opened;
}

bool SingleDocTemplate::OpenRecovered(const std::string& path, std::string text, const FileStamp& diskStamp)
{
    if (!m_document.SaveModified())
        return false;
    m_document.OnRecoverDocument(path, std::move(text), diskStamp);
    m_initialUpdate();
    return true;
}
