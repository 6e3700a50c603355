// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The document half of the single-document framework: path, title and
// modified flag, the save prompt, and reading and safely writing the file.
// The text itself lives in the view; a document reaches it only through the
// TextHolder face of its one view.

#include "files/FileResult.h"
#include "files/FileStamp.h"
#include "framework/Archive.h"
#include "text/TextHolder.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <string>

class FileDialogs;
class QWidget;

// What the framework knows of a kind of document.
struct DocumentKind {
    std::size_t maxFileBytes = 0; // the largest file it opens
    QString noun;                 // what the operator calls one, for messages
    QString pluralNoun;           // and several
};

class CDocument : public QObject {
    Q_OBJECT
public:
    explicit CDocument(DocumentKind kind, QObject* parent = nullptr);

    const DocumentKind& Kind() const { return m_kind; }

    void SetView(TextHolder* view) { m_view = view; }
    TextHolder* GetFirstView() const { return m_view; }

    // Where file dialogs and message boxes are parented.
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }
    void SetFileDialogs(FileDialogs* dialogs) { m_dialogs = dialogs; }

    // The title of a document that has no file yet.
    static QString UntitledTitle();

    const std::string& GetPathName() const { return m_pathName; }
    // Takes the full form of `path`; the title becomes the file's name and the
    // path joins the recent-file list.
    void SetPathName(const std::string& path);
    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title);

    bool IsModified() const { return m_modified; }
    // The file as it was last opened or saved (invalid when there is none).
    const FileStamp& DiskStamp() const { return m_diskStamp; }
    void SetModifiedFlag(bool modified = true);

    // A new, empty document: no path, not modified.
    virtual bool OnNewDocument();
    virtual void Serialize(Archive& archive) = 0;

    // Reads the file into the document; a failure shows its message. NotOpened
    // left the document as it was; Failed had begun to read.
    virtual FileResult OnOpenDocument(const std::string& path);
    // Stores the document into the file; a failure shows its message.
    virtual FileResult OnSaveDocument(const std::string& path);
    // Takes unsaved changes a program left when it died: `text` becomes the
    // document's, under `path` (empty: a document never saved) and marked
    // modified. `diskStamp` is the file as that program had last opened or
    // saved it, so that Save still asks when the file has changed since.
    // The file itself is not touched.
    void OnRecoverDocument(const std::string& path, std::string text, const FileStamp& diskStamp);

    // Save: asks for a name when there is none or the file cannot be written.
    FileResult DoFileSave();
    // Save As: asks for a name; on success the file becomes the document's.
    FileResult DoSaveAs();
    // The save prompt before the document is replaced or closed: false cancels.
    bool SaveModified();

    // When the document has no unsaved changes and its file was changed by
    // another program since it was opened or saved, offers to read it again
    // (once for each change). One stat; the file is read only when the
    // operator says Yes.
    void OfferReloadIfChangedOnDisk();

signals:
    void TitleChanged(const QString& title);
    void ModifiedChanged(bool modified);
    void PathAddedToRecentFiles(const std::string& fullPath);

private:
    // Saves to `target`, which then becomes the document's file.
    FileResult SaveTo(const std::string& target);
    // Before Save rewrites the document's own file: when another program
    // changed it since it was opened or saved, asks whether to save anyway.
    bool ConfirmSaveOverChangedFile(const std::string& target);
    // The path and the title without touching the recent-file list.
    void TakePath(const std::string& path);

    DocumentKind m_kind;
    TextHolder* m_view = nullptr;
    QWidget* m_dialogParent = nullptr;
    FileDialogs* m_dialogs = nullptr;
    std::string m_pathName;
    QString m_title;
    bool m_modified = false;
    FileStamp m_diskStamp;      // the file as last opened or saved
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
