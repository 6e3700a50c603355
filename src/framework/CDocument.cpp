// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/CDocument.h"

#include "framework/FileDialogs.h"
#include "framework/MessageBox.h"
#include "files/FileIdentity.h"
#include "files/WholeFile.h"
#include "log/LogLimits.h"
#include "text/ReadableText.h"

#include <QFile>

namespace {
const QString kUntitled = QStringLiteral("Untitled");
} // namespace

std::string PathBytes(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString PathText(const std::string& path) { return QString::fromStdString(ReadableFileName(path)); }

QString BytesText(const std::string& bytes) { return QString::fromStdString(ReadableText(bytes)); }

std::string FullPath(const std::string& path)
{
    RealPathResult real = RealPath(path);
    return real.error == 0 ? std::move(real.path) : AbsolutePath(path);
}

CDocument::CDocument(QObject* parent) : QObject(parent), m_title(kUntitled) {}

void CDocument::SetPathName(const std::string& path, bool addToRecentFiles)
{
    m_pathName = FullPath(path);
    SetTitle(PathText(std::string(FileNameOf(m_pathName))));
    if (addToRecentFiles)
        emit PathAddedToRecentFiles(m_pathName);
}

void CDocument::SetTitle(const QString& title)
{
    m_title = title;
    emit TitleChanged(m_title);
}

void CDocument::SetModifiedFlag(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(m_modified);
}

bool CDocument::OnNewDocument()
{
    m_pathName.clear();
    m_diskStamp = {};
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string& path, bool& beganLoading)
{
    beganLoading = false;
    LoadResult result = ReadLogFile(path);
    if (result.status == LoadStatus::CannotOpen) {
        ShowMessage(BytesText(result.message));
        return false;
    }
    beganLoading = true;
    if (result.status != LoadStatus::Ok) {
        ShowMessage(BytesText(result.message));
        return false;
    }
    // An empty file is read as the empty log: the view never keeps the text
    // of another file under this file's name.
    Archive archive = Archive::ForLoading(std::move(result.bytes));
    Serialize(archive);
    SetModifiedFlag(false);
    m_diskStamp = result.stamp;
    return true;
}

void CDocument::OnRecoverDocument(const std::string& path, std::string text, const FileStamp& diskStamp)
{
    Archive archive = Archive::ForLoading(std::move(text));
    Serialize(archive);
    if (path.empty()) {
        m_pathName.clear();
        SetTitle(kUntitled);
    } else {
        SetPathName(path, false);
    }
    m_diskStamp = diskStamp;
    m_reloadDeclined = {};
    SetModifiedFlag(true);
}

bool CDocument::OnSaveDocument(const std::string& path)
{
    Archive archive = Archive::ForStoring();
    Serialize(archive);
    if (archive.Bytes().size() > kMaxLogBytes) {
        // Never write a log that could not be opened again.
        ShowMessage(QStringLiteral("The log is too large to save: a log may hold at most "
                                   "1,048,575 bytes, its END-OF-LOG: line included. "
                                   "Shorten it and save again."));
        return false;
    }
    const SaveResult result = WriteLogFileSafely(path, archive.Bytes());
    if (!result.ok) {
        ShowMessage(BytesText(result.message));
        return false;
    }
    m_savedStamp = result.stamp;
    SetModifiedFlag(false);
    return true;
}

bool CDocument::DoFileSave()
{
    if (m_pathName.empty() || !IsWritableRegularFile(m_pathName))
        return DoSave(nullptr);
    return DoSave(&m_pathName);
}

bool CDocument::DoSave(const std::string* path, bool replace)
{
    std::string target;
    if (path) {
        target = *path;
    } else {
        const std::string proposed = m_pathName.empty() ? m_title.toStdString() : m_pathName;
        FileDialogs& dialogs = m_dialogs ? *m_dialogs : FileDialogs::System();
        const std::optional<std::string> chosen = dialogs.AskSavePath(m_dialogParent, proposed);
        if (!chosen)
            return false;
        target = *chosen;
    }
    if (!ConfirmSaveOverChangedFile(target))
        return false;
    // A failed save leaves whatever file stood at the chosen name untouched.
    if (!OnSaveDocument(target))
        return false;
    if (replace) {
        SetPathName(target);
        m_diskStamp = m_savedStamp;
    }
    return true;
}

bool CDocument::ConfirmSaveOverChangedFile(const std::string& target)
{
    if (!m_diskStamp.valid || m_pathName.empty() || FullPath(target) != m_pathName)
        return true;
    // A file that is gone has nothing to lose.
    const FileStamp now = FileStamp::OfPath(target);
    if (!now.valid || now == m_diskStamp)
        return true;
    return ShowMessage(QStringLiteral("%1 has been changed by another program since it was opened or saved. "
                                      "Save anyway?")
                           .arg(PathText(m_pathName)),
                       MessageButtons::YesNoDefaultNo) == MessageAnswer::Yes;
}

void CDocument::OfferReloadIfChangedOnDisk()
{
    if (m_offeringReload || IsModified() || m_pathName.empty() || !m_diskStamp.valid)
        return;
    const FileStamp now = FileStamp::OfPath(m_pathName);
    if (!now.valid || now == m_diskStamp || now == m_reloadDeclined)
        return;
    m_offeringReload = true;
    const MessageAnswer answer =
        ShowMessage(QStringLiteral("%1 has been changed by another program since it was opened or saved. "
                                   "Reload it?")
                        .arg(PathText(m_pathName)),
                    MessageButtons::YesNo, MessageIcon::Question);
    bool reloaded = false;
    if (answer == MessageAnswer::Yes) {
        // A failure shows its message and leaves the log shown as it was.
        bool beganLoading = false;
        reloaded = OnOpenDocument(m_pathName, beganLoading);
    }
    if (!reloaded)
        m_reloadDeclined = now;
    m_offeringReload = false;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    switch (ShowMessage(QStringLiteral("Save changes to %1?").arg(m_title), MessageButtons::YesNoCancel,
                        MessageIcon::Question)) {
    case MessageAnswer::Yes:
        return DoFileSave();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}
