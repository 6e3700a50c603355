// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/SendMail.h"

#include "files/FileError.h"
#include "files/PrivateFolder.h"
#include "framework/CDocument.h"
#include "framework/MessageBox.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
const QString kSendFailed = QStringLiteral("Send Mail failed to send message.");
const QString kNoMailSystem = QStringLiteral("Unable to load mail system support.");
constexpr std::string_view kMailFolder = "vorlisk/mail";
constexpr std::time_t kKeepSeconds = 24 * 60 * 60;

// Writes `bytes` as `name` into a new folder of its own (so that every mail
// keeps the document's own name for its attachment). Returns the file's path, or
// "" after telling the operator why not.
std::string WriteMailCopy(const std::string& name, std::string_view bytes)
{
    PrivateFolder folder = OpenPrivateFolder(UserFolder::Runtime, kMailFolder, true);
    if (!folder.fd.Valid()) {
        ShowMessageBox(QString::fromStdString(folder.problem));
        return {};
    }
    std::string sub;
    int made = EEXIST;
    for (int attempt = 0; attempt < 100 && made == EEXIST; ++attempt) {
        sub = RandomNameSuffix();
        made = ::mkdirat(folder.fd.Get(), sub.c_str(), 0700) == 0 ? 0 : errno;
    }
    if (made != 0) {
        ShowMessageBox(QString::fromStdString(FileErrorMessage(made, folder.path)));
        return {};
    }
    const std::string path = folder.path + "/" + sub + "/" + name;
    const UniqueFd subFd(OpenAtRetrying(folder.fd.Get(), sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    UniqueFd file(subFd.Valid() ? CreatePrivateFile(subFd.Get(), name) : -1);
    int err = file.Valid() ? WriteFully(file.Get(), bytes) : errno;
    if (err == 0 && ::close(file.Release()) != 0)
        err = errno;
    if (err != 0) {
        if (subFd.Valid())
            ::unlinkat(subFd.Get(), name.c_str(), 0);
        ::unlinkat(folder.fd.Get(), sub.c_str(), AT_REMOVEDIR);
        ShowMessageBox(QString::fromStdString(err > 0 ? FileErrorMessage(err, path)
                                                   : std::string(kFailedToSaveDocumentText)));
        return {};
    }
    return path;
}
} // namespace

void SendMail::RemoveOldCopies()
{
    const PrivateFolder folder = OpenPrivateFolder(UserFolder::Runtime, kMailFolder, false);
    if (folder.fd.Valid())
        RemoveEntriesOlderThan(folder.fd.Get(), kKeepSeconds, std::time(nullptr));
}

SendMail::SendMail(QObject* parent) : QObject(parent) {}

SendMail::~SendMail() = default;

bool SendMail::Available() { return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty(); }

void SendMail::Send(CDocument& document)
{
    // A saved document goes as its own file when the mail program can be
    // handed its name; a name that is not in the locale's encoding cannot
    // pass through the program's arguments, so such a document goes as a
    // copy too.
    const std::string& path = document.GetPathName();
    const QByteArray pathBytes(path.data(), static_cast<qsizetype>(path.size()));
    const QString pathArgument = QFile::decodeName(pathBytes);
    if (!path.empty() && !document.IsModified() && QFile::encodeName(pathArgument) == pathBytes) {
        Launch(pathArgument);
        return;
    }
    const bool wasModified = document.IsModified();
    Archive archive = Archive::ForStoring();
    document.Serialize(archive);
    document.SetModifiedFlag(wasModified);
    // The attachment carries the document's own name (its title).
    const std::string copy = WriteMailCopy(PathBytes(document.GetTitle()), archive.Bytes());
    if (!copy.empty())
        Launch(PathText(copy));
}

void SendMail::Launch(const QString& file)
{
    auto* process = new QProcess(this);
    process->setProgram(m_program);
    process->setArguments({QStringLiteral("--attach"), file});
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        ShowMessageBox(kNoMailSystem);
        process->deleteLater();
        emit Finished(false);
    });
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && exitCode == 0;
        if (!ok)
            ShowMessageBox(kSendFailed);
        process->deleteLater();
        emit Finished(ok);
    });
    process->start();
}
