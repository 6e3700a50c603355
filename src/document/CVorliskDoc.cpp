// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document/CVorliskDoc.h"

#include "framework/MessageBox.h"
#include "log/HeaderTemplate.h"
#include "log/LogLimits.h"
#include "log/LogSize.h"
#include "log/LogText.h"

CVorliskDoc::CVorliskDoc(QObject* parent)
    : CDocument(DocumentKind{kMaxLogBytes, QStringLiteral("log"), QStringLiteral("logs")}, parent)
{
}

bool CVorliskDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    bool wouldBlock = false;
    std::string header = LoadHeaderTemplate(&wouldBlock);
    if (wouldBlock)
        ShowMessageBox(QStringLiteral("The header template %1 was not read: reading it would wait for data "
                                   "that may never come. The new log starts empty.")
                        .arg(QString::fromUtf8(kHeaderTemplateFileName)));
    // A template too large for a log (a wrong file under its name) would
    // give a new log that could never be saved: keep the whole lines that
    // fit with room for the end-of-log line, and say so.
    const std::size_t room = kMaxLogBytes - kEndOfLogLine.size();
    if (header.size() > room) {
        const std::size_t lastLineEnd = header.rfind("\r\n", room - 2);
        header.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd + 2);
        ShowMessageBox(QStringLiteral("The header template %1 is larger than a log may be; "
                                   "only its first lines were used.")
                        .arg(QString::fromUtf8(kHeaderTemplateFileName)));
    }
    GetFirstView()->SetText(header);
    return true;
}

void CVorliskDoc::Serialize(Archive& archive)
{
    TextHolder& view = *GetFirstView();
    if (archive.IsStoring()) {
        EnsureEndOfLog(view);
        archive.Write(view.Text());
    } else {
        view.SetText(archive.Bytes());
    }
}

FileResult CVorliskDoc::OnSaveDocument(const std::string& path)
{
    // Never write a log that could not be opened again.
    if (!LogFits(GetFirstView()->Text())) {
        FileResult refused = FileResult::With(FileResult::Status::Failed);
        refused.message = LogTooLargeToSaveText();
        ShowMessageBox(QString::fromStdString(refused.message));
        return refused;
    }
    return CDocument::OnSaveDocument(path);
}
