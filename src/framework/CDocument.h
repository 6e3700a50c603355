// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The document half of the single-document framework: path, title and
// modified flag, the save prompt, and reading and safely writing the file.
// The text itself lives in the view; a document reaches it only through the
// TextHolder face of its one view.

#include "framework/Archive.h"
#include "files/FileStamp.h"
#include "text/TextHolder.h"

#include <QObject>
#include <QString>
#include <string>

class FileDialogs;
class QWidget;

class CDocument : public QObject {
    Q_OBJECT
public:
    explicit CDocument(QObject* parent = nullptr);

    void SetView(TextHolder* view) { m_view = view; }
    TextHolder* GetFirstView() const { return m_view; }

    // Where file dialogs and message boxes are parented.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }
    void SetFileDialogs(FileDialogs* dialogs) { m_dialogs = dialogs; }

    const std::string& GetPathName() const { return m_pathName; }
    // Takes the full form of `path`; the title becomes the file's name and the
    // path joins the recent-file list.
    void SetPathName(const std::string& path, bool addToRecentFiles = true);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    bool IsModified() const { return m_modified; }
    // The file as it was last opened or saved (invalid when there is none).
    const FileStamp& DiskStamp() const { return m_diskStamp; }
    void SetModifiedFlag(bool modified = true);

    // A new, empty document: no path, not modified.
    virtual bool OnNewDocument();
    virtual void Serialize(Archive& archive) = 0;

    // Reads the file into the document. `beganLoading` tells a failure that
    // left the current log untouched (false) from one that had begun (true).
    bool OnOpenDocument(const std::string& path, bool& beganLoading);
    // Stores the document into the file; false (after its message) on failure.
    bool OnSaveDocument(const std::string& path);
    // Takes unsaved changes a program left when it died: `text` becomes the
    // document's, under `path` (empty: a document never saved) and marked
    // modified. `diskStamp` is the file as that program had last opened or
    // saved it, so that Save still asks when the file has changed since.
    // The file itself is not touched.
    void OnRecoverDocument(const std::string& path, std::string text, const FileStamp& diskStamp);

    // Save: asks for a name when there is none or the file cannot be written.
    bool DoFileSave();
    // Save As (no path given) or save to `path`; on success the path becomes
    // the document's when `replace`.
    bool DoSave(const std::string* path, bool replace = true);
    // The save prompt before the log is replaced or closed: false cancels.
    bool SaveModified();

    // When the log has no unsaved changes and its file was changed by another
    // program since it was opened or saved, offers to read it again (once
    // for each change). One stat; the file is read only when the operator
    // says Yes.
    void OfferReloadIfChangedOnDisk();

signals:
    void TitleChanged(const QString& title);
    void ModifiedChanged(bool modified);
    void PathAddedToRecentFiles(const std::string& fullPath);

private:
    // Before Save rewrites the log's own file: when another program changed
    // it since it was opened or saved, asks whether to save anyway.
    bool ConfirmSaveOverChangedFile(const std::string& target);

    TextHolder* m_view = nullptr;
    QWidget* m_dialogParent = nullptr;
    FileDialogs* m_dialogs = nullptr;
    std::string m_pathName;
    QString m_title;
    bool m_modified = false;
    FileStamp m_diskStamp;      // the file as last opened or saved
    FileStamp m_savedStamp;     // the file as the last OnSaveDocument wrote it
    FileStamp m_reloadDeclined; // the change the operator chose not to reload
    bool m_offeringReload = false;
};

// Paths are bytes on Linux; these convert at the widget edge.
std::string PathBytes(const QString& path);
// A path or file name as shown (see ReadableFileName): for display only, it
// need not lead back to the file.
QString PathText(const std::string& path);
// A message that may hold paths, as shown (see ReadableText).
QString BytesText(const std::string& bytes);
// The file's real path (links and ".." resolved by the file system); for a
// path that has none, its absolute form.
std::string FullPath(const std::string& path);
