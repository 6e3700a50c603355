// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/FileDialogs.h"

#include "files/FileIdentity.h"
#include "files/FolderListing.h"
#include "framework/BuiltInFileDialog.h"
#include "framework/MessageBox.h"

#include <QFileDialog>
#include <QLayout>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

namespace {
std::string Bytes(const QByteArray& b) { return {b.constData(), static_cast<std::size_t>(b.size())}; }

// Where the dialogs start: the working folder, or the root when it is gone.
std::string WorkingFolder()
{
    std::string folder = CurrentDirectory();
    return folder.empty() ? std::string("/") : folder;
}

// Once a file was chosen, the working folder is that file's folder. Should
// the folder have gone away meanwhile, the working folder stays, and
// opening or saving the file reports the problem.
std::optional<std::string> MoveToFolderOfChosen(std::optional<std::string> path)
{
    if (path)
        ChangeToFolderOf(*path);
    return path;
}

// Qt's file dialog keeps its history, last folder and layout in a settings
// file of the toolkit's own (QtProject.conf beside the user's settings),
// reads the last folder back when it is made and writes the file when it is
// destroyed, native or not. While one of ours lives, that file is a private
// one in a temporary folder that goes away with it. Our own settings are
// INI files and keep their place.
class ToolkitSettingsAside {
public:
    ToolkitSettingsAside()
    {
        if (m_folder.isValid())
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    }
    ~ToolkitSettingsAside()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    ToolkitSettingsAside(const ToolkitSettingsAside&) = delete;
    ToolkitSettingsAside& operator=(const ToolkitSettingsAside&) = delete;

private:
    QTemporaryDir m_folder;
};

// Whether the desktop offers a file dialog of its own: Qt's file dialog then
// builds none of its widgets. The platform theme does not change while the
// program runs, so this is asked once.
bool DesktopOffersFileDialog()
{
    static const bool offered = [] {
        ToolkitSettingsAside aside;
        QFileDialog probe;
        return probe.layout() == nullptr;
    }();
    return offered;
}

std::optional<std::string> RunDesktopDialog(QWidget* parent, bool save, const std::string& proposedPath)
{
    ToolkitSettingsAside aside;
    QFileDialog dialog(parent, save ? QStringLiteral("Save As") : QStringLiteral("Open"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The desktop shows its own label for the filter that lists every file.
    dialog.setNameFilter(QStringLiteral("All Files (*)"));
    dialog.setDefaultSuffix(QString());
    dialog.setDirectory(BuiltInFileDialog::DisplayName(WorkingFolder()));
    if (save)
        dialog.selectFile(BuiltInFileDialog::DisplayName(proposedPath));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedUrls().isEmpty())
        return std::nullopt;
    return ChosenFileBytes(dialog.selectedUrls().constFirst());
}

class SystemFileDialogs final : public FileDialogs {
protected:
    std::optional<std::string> ChooseOpenPath(QWidget* parent) override
    {
        if (DesktopOffersFileDialog())
            return RunDesktopDialog(parent, false, {});
        BuiltInFileDialog dialog(parent, BuiltInFileDialog::Mode::Open, WorkingFolder());
        return dialog.exec() == QDialog::Accepted ? dialog.ChosenPath() : std::nullopt;
    }

    std::optional<std::string> ChooseSavePath(QWidget* parent, const std::string& proposedPath) override
    {
        if (!DesktopOffersFileDialog()) {
            BuiltInFileDialog dialog(parent, BuiltInFileDialog::Mode::Save, WorkingFolder(), proposedPath);
            return dialog.exec() == QDialog::Accepted ? dialog.ChosenPath() : std::nullopt;
        }
        // The desktop's dialogs refuse a folder that does not exist; should
        // one let it through, it is refused here and the dialog comes back.
        for (;;) {
            std::optional<std::string> path = RunDesktopDialog(parent, true, proposedPath);
            if (!path || IsFolder(FolderOf(*path)))
                return path;
            ShowMessageBox(QStringLiteral("The folder %1 does not exist.\nChoose an existing folder.")
                            .arg(BuiltInFileDialog::DisplayName(FolderOf(*path))));
        }
    }
};
} // namespace

// A desktop dialog hands back the chosen file as a URL or as text. A URL's
// percent-encoded path keeps the name's bytes; text read from a name that is
// not valid UTF-8 does not, and then the name is looked up among the
// folder's entries: the one entry that shows as the returned name is the
// file (its bytes are found again; an ambiguous name stays as returned).
std::string ChosenFileBytes(const QUrl& url)
{
    std::string path = Bytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    if (PathExists(path))
        return path;
    const std::string folder = FolderOf(path);
    if (folder.empty())
        return path;
    const QString shown = BuiltInFileDialog::DisplayName(path.substr(folder.size() + (folder == "/" ? 0 : 1)));
    const auto entries = ListFolder(folder);
    if (!entries)
        return path;
    const FolderEntry* match = nullptr;
    for (const FolderEntry& entry : *entries) {
        if (BuiltInFileDialog::DisplayName(entry.name) != shown)
            continue;
        if (match)
            return path;
        match = &entry;
    }
    return match ? JoinPath(folder, match->name) : path;
}

std::optional<std::string> FileDialogs::AskOpenPath(QWidget* parent)
{
    return MoveToFolderOfChosen(ChooseOpenPath(parent));
}

std::optional<std::string> FileDialogs::AskSavePath(QWidget* parent, const std::string& proposedPath)
{
    return MoveToFolderOfChosen(ChooseSavePath(parent, proposedPath));
}

FileDialogs& FileDialogs::System()
{
    static SystemFileDialogs dialogs;
    return dialogs;
}
