// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/CDocument.h"

#include "files/DocumentName.h"
#include "files/FileIdentity.h"
#include "files/WholeFile.h"
#include "framework/FileDialogs.h"
#include "framework/MessageBox.h"
#include "text/ReadableText.h"

#include <QFile>

#include <utility>

std::string PathBytes(const QString& path)
{
    // encodeName gives the bytes the file system uses for the path under the local encoding.
    const QByteArray bytes = QFile::encodeName(path);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString PathText(const std::string& path) { return QString::fromStdString(ReadableFileName(path)); }

QString BytesText(const std::string& bytes) { return QString::fromStdString(ReadableText(bytes)); }

std::string FullPath(const std::string& path)
{
    // A path that resolves is stored in its resolved form; when resolving reports an error, the
    // absolute form of the path is used instead.
    RealPathResult real = RealPath(path);
    return real.error == 0 ? std::move(real.path) : AbsolutePath(path);
}

CDocument::CDocument(DocumentKind kind, QObject* parent)
    : QObject(parent), m_kind(std::move(kind)), m_title(UntitledTitle())
{
}

QString CDocument::UntitledTitle()
{
    return QString::fromLatin1(kUntitledName.data(), static_cast<qsizetype>(kUntitledName.size()));
}

void CDocument::TakePath(const std::string& path)
{
    m_pathName = FullPath(path);
    // The title shows only the last part of the full path.
    SetTitle(PathText(std::string(FileNameOf(m_pathName))));
}

void CDocument::SetPathName(const std::string& path)
{
    TakePath(path);
    // Unlike TakePath, this also announces the path for the recent-file list.
    emit PathAddedToRecentFiles(m_pathName);
}

void CDocument::SetTitle(const QString& title)
{
    m_title = title;
    emit TitleChanged(m_title);
}

void CDocument::SetModifiedFlag(bool modified)
{
    // The signal is sent only on a real change, never for setting the same value twice.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit ModifiedChanged(m_modified);
}

bool CDocument::OnNewDocument()
{
    m_pathName.clear();
    // Clearing the stamp turns off the changed-on-disk checks, since each of them needs a valid
    // stamp.
    m_diskStamp = {};
    SetModifiedFlag(false);
    return true;
}

FileResult CDocument::OnOpenDocument(const std::string& path)
{
    std::string bytes;
    // The read is limited to the kind's maxFileBytes; on failure the message is shown and
    // Serialize is not called, so the document keeps its contents.
    const FileResult result = ReadWholeFile(path, m_kind.maxFileBytes, bytes);
    if (!result.Ok()) {
        ShowMessageBox(BytesText(result.message));
        return result;
    }
    // An empty file is read as the empty document: the view never keeps the
    // text of another file under this file's name.
    Archive archive = Archive::ForLoading(std::move(bytes));
    Serialize(archive);
    SetModifiedFlag(false);
    // The stamp of this read is what later checks compare the file on disk against.
    m_diskStamp = result.stamp;
    return result;
}

void CDocument::OnRecoverDocument(const std::string& path, std::string text, const FileStamp& diskStamp)
{
    Archive archive = Archive::ForLoading(std::move(text));
    Serialize(archive);
    if (path.empty()) {
        m_pathName.clear();
        SetTitle(UntitledTitle());
    } else {
        // A recovered file is not one the operator opened: the recent-file
        // list stays as it is.
        TakePath(path);
    }
    m_diskStamp = diskStamp;
    // A reload the operator declined earlier must not stop an offer about this file. Marking the
    // document modified makes closing it ask to save.
    m_reloadDeclined = {};
    SetModifiedFlag(true);
}

FileResult CDocument::OnSaveDocument(const std::string& path)
{
    Archive archive = Archive::ForStoring();
    Serialize(archive);
    const FileResult result = WriteFileSafely(path, archive.Bytes());
    if (!result.Ok()) {
        ShowMessageBox(BytesText(result.message));
        return result;
    }
    // Only a successful write clears the modified flag; the disk stamp is taken by SaveTo.
    SetModifiedFlag(false);
    return result;
}

FileResult CDocument::DoFileSave()
{
    // A document without a path, or whose file is not a writable regular file, goes through Save
    // As instead.
    if (m_pathName.empty() || !IsWritableRegularFile(m_pathName))
        return DoSaveAs();
    return SaveTo(m_pathName);
}

FileResult CDocument::DoSaveAs()
{
    // An untitled document proposes its title as the name; otherwise its full path is proposed.
    const std::string proposed = m_pathName.empty() ? m_title.toStdString() : m_pathName;
    FileDialogs& dialogs = m_dialogs ? *m_dialogs : FileDialogs::System();
    const std::optional<std::string> chosen = dialogs.AskSavePath(m_dialogParent, proposed);
    if (!chosen)
        return FileResult::With(FileResult::Status::Cancelled);
    return SaveTo(*chosen);
}

FileResult CDocument::SaveTo(const std::string& target)
{
    if (!ConfirmSaveOverChangedFile(target))
        return FileResult::With(FileResult::Status::Cancelled);
    // A failed save leaves whatever file stood at the chosen name untouched.
    const FileResult result = OnSaveDocument(target);
    if (!result.Ok())
        return result;
    // The path changes only after a successful write, so a failed Save As keeps the old name.
    // Taking the stamp of this write keeps the document's own save from looking like an outside
    // change.
    SetPathName(target);
    m_diskStamp = result.stamp;
    return result;
}

bool CDocument::ConfirmSaveOverChangedFile(const std::string& target)
{
    // The check applies only when saving back to the document's own file, compared after FullPath;
    // saving to any other name never asks.
    if (!m_diskStamp.valid || m_pathName.empty() || FullPath(target) != m_pathName)
        return true;
    // A file that is gone has nothing to lose.
    const FileStamp now = FileStamp::OfPath(target);
    if (!now.valid || now == m_diskStamp)
        return true;
    return ShowMessageBox(QStringLiteral("%1 has been changed by another program since it was opened or saved. "
                                      "Save anyway?")
                           .arg(PathText(m_pathName)),
                       MessageButtons::YesNoDefaultNo) == MessageAnswer::Yes;
}

void CDocument::OfferReloadIfChangedOnDisk()
{
    // m_offeringReload keeps a second offer from starting while the first question is open. A
    // modified document is never offered a reload.
    if (m_offeringReload || IsModified() || m_pathName.empty() || !m_diskStamp.valid)
        return;
    const FileStamp now = FileStamp::OfPath(m_pathName);
    // A stamp already declined is not offered again; the next offer comes only after the file
    // changes once more.
    if (!now.valid || now == m_diskStamp || now == m_reloadDeclined)
        return;
    m_offeringReload = true;
    const MessageAnswer answer =
        ShowMessageBox(QStringLiteral("%1 has been changed by another program since it was opened or saved. "
                                   "Reload it?")
                        .arg(PathText(m_pathName)),
                    MessageButtons::YesNo, MessageIcon::Question);
    bool reloaded = false;
    if (answer == MessageAnswer::Yes) {
        // A failure shows its message and leaves the document shown as it was.
        reloaded = OnOpenDocument(m_pathName).Ok();
    }
    // A failed reload is remembered like a No, so the same change is not offered again.
    if (!reloaded)
        m_reloadDeclined = now;
    m_offeringReload = false;
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    // Yes lets the caller go on only if the save, possibly through Save As, succeeded; No goes on
    // without saving; Cancel or any other answer stops.
    switch (ShowMessageBox(QStringLiteral("Save changes to %1?").arg(m_title), MessageButtons::YesNoCancel,
                        MessageIcon::Question)) {
    case MessageAnswer::Yes:
        return DoFileSave().Ok();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}
