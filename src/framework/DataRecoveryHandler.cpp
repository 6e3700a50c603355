// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "framework/DataRecoveryHandler.h"

#include "files/RecoveryCopy.h"
#include "files/RecoveryFolder.h"
#include "files/RecoveryWriter.h"
#include "framework/CDocument.h"
#include "framework/MessageBox.h"
#include "framework/SingleDocTemplate.h"

namespace {

// The document in a message: its file's path, or the untitled title.
QString DocumentInMessage(const std::string& path) { return path.empty() ? CDocument::UntitledTitle() : PathText(path); }

} // namespace

DataRecoveryHandler::DataRecoveryHandler(SingleDocTemplate& docTemplate, QObject* parent)
    : QObject(parent), m_template(docTemplate), m_doc(docTemplate.Document())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_enabled && m_doc.IsModified())
            WriteNow();
    });
    connect(&m_doc, &CDocument::ModifiedChanged, this, &DataRecoveryHandler::OnModifiedChanged);
    // Problems are found on the writing thread and shown on this one.
    m_writer = std::make_unique<RecoveryWriter>([this](const std::string& problem) {
        QMetaObject::invokeMethod(
            this, [this, text = BytesText(problem)] { ShowProblem(text); }, Qt::QueuedConnection);
    });
}

DataRecoveryHandler::~DataRecoveryHandler()
{
    // The writing thread ends before anything it reports to goes.
    m_writer.reset();
}

void DataRecoveryHandler::OnTextChanging()
{
    // A copy about to be taken will hold this change too.
    if (m_enabled && m_doc.IsModified() && !m_timer.isActive() && !m_copyQueued)
        m_timer.start();
}

void DataRecoveryHandler::OnAppendedAtEnd()
{
    if (!m_enabled || !m_doc.IsModified())
        return;
    m_timer.stop();
    if (m_copyQueued)
        return;
    // Taken as soon as the events in hand are handled: the new line is
    // painted first (the repaint was asked for by the append), then its text
    // goes to the copy, microseconds later. Whatever changes meanwhile goes
    // with it.
    m_copyQueued = true;
    QMetaObject::invokeMethod(this, [this] { TakeQueuedCopy(); }, Qt::QueuedConnection);
}

void DataRecoveryHandler::TakeQueuedCopy()
{
    if (!m_copyQueued)
        return;
    m_copyQueued = false;
    m_timer.stop();
    if (m_enabled && m_doc.IsModified())
        WriteNow();
}

void DataRecoveryHandler::OnModifiedChanged(bool modified)
{
    if (modified) {
        if (m_enabled && !m_timer.isActive())
            m_timer.start();
        return;
    }
    // Saved, or replaced by a new or another document: nothing left to recover.
    m_timer.stop();
    m_copyQueued = false;
    if (m_mayHaveFile) {
        m_writer->Remove();
        m_mayHaveFile = false;
    }
}

void DataRecoveryHandler::WriteNow()
{
    RecoveryRecord record;
    record.documentPath = m_doc.GetPathName();
    record.documentStamp = m_doc.DiskStamp();
    // Into memory the last copy used: a large text costs no fresh pages.
    record.text = m_writer->TakeBuffer();
    record.text.assign(m_doc.GetFirstView()->Text());
    m_writer->Write(std::move(record));
    m_mayHaveFile = true;
}

void DataRecoveryHandler::ShowProblem(const QString& problem)
{
    if (problem.isEmpty()) {
        m_problemShown = false; // copies are written again
        return;
    }
    if (m_problemShown)
        return;
    m_problemShown = true;
    ShowMessageBox(QStringLiteral("Vorlisk cannot keep a copy of the unsaved changes to recover them after a "
                               "crash: %1 Save the %2 to keep them safe.")
                    .arg(problem, m_doc.Kind().noun));
}

void DataRecoveryHandler::EndOfRun()
{
    m_timer.stop();
    m_copyQueued = false;
    if (m_mayHaveFile) {
        m_writer->Remove();
        m_mayHaveFile = false;
    }
    m_writer->WaitUntilIdle();
}

void DataRecoveryHandler::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        m_timer.stop();
}

void DataRecoveryHandler::WaitUntilWritten()
{
    TakeQueuedCopy();
    m_writer->WaitUntilIdle();
}

std::string DataRecoveryHandler::FilePath()
{
    WaitUntilWritten();
    return m_writer->FilePath();
}

void DataRecoveryHandler::OfferLeftovers()
{
    LeftoverRecoveries found = ClaimLeftoverRecoveries(m_doc.Kind().maxFileBytes);
    std::size_t offered = 0;
    bool recovered = false;
    while (offered < found.usable.size() && !recovered) {
        ClaimedRecovery& leftover = found.usable[offered++];
        recovered = Offer(leftover, found.folder.Get(), found.folderPath);
        if (recovered) {
            // The file is this program's recovery file from now on: the next
            // copy replaces it, a save removes it.
            m_writer->Adopt(std::move(found.folder), found.folderPath, leftover.name, std::move(leftover.file));
            m_mayHaveFile = true;
        }
    }
    // One document at a time: the others stay where they are (and
    // unclaimed, so that another Vorlisk started now offers them too).
    const std::size_t waiting = found.usable.size() - offered;
    if (recovered && waiting > 0) {
        const DocumentKind& kind = m_doc.Kind();
        ShowMessageBox(QStringLiteral("Vorlisk found unsaved changes to %1 more %2. They are offered the next time "
                                   "Vorlisk starts.")
                        .arg(waiting)
                        .arg(waiting == 1 ? kind.noun : kind.pluralNoun),
                    MessageButtons::Ok, MessageIcon::Information);
    }

    if (!found.unusable.empty()) {
        QString list;
        for (const UnusableRecovery& bad : found.unusable) {
            list += PathText(bad.path) + QStringLiteral(": ") + BytesText(bad.problem);
            list += bad.keptAt.empty() ? QStringLiteral(".\n")
                                       : QStringLiteral("; it was moved to %1.\n").arg(PathText(bad.keptAt));
        }
        ShowMessageBox(QStringLiteral("Vorlisk cannot recover unsaved changes from these files:\n\n%1").arg(list));
    }

    const std::vector<std::string> copies = LeftoverRecoveryCopies();
    if (!copies.empty()) {
        QString list;
        for (const std::string& copy : copies)
            list += PathText(copy) + QLatin1Char('\n');
        ShowMessageBox(QStringLiteral("A save that rewrote a %1 in its own file did not finish. What the %1 held "
                                   "before that save is kept in:\n\n%2\nCompare the %1 with it, and delete the "
                                   "copy when it is no longer needed.")
                        .arg(m_doc.Kind().noun, list));
    }
}

bool DataRecoveryHandler::Offer(ClaimedRecovery& leftover, int folderFd, const std::string& folderPath)
{
    const RecoveryRecord& record = leftover.record;
    const MessageAnswer answer =
        ShowMessageBox(QStringLiteral("Vorlisk found unsaved changes to %1 from %2. Recover them?")
                        .arg(DocumentInMessage(record.documentPath), QString::fromStdString(LocalTimeText(record.time))),
                    MessageButtons::YesNo, MessageIcon::Question);
    if (answer == MessageAnswer::Yes) {
        if (!m_template.OpenRecovered(record.documentPath, record.text, record.documentStamp))
            return false;
        // The copy on disk is this very text: nothing to write until it changes.
        m_timer.stop();
        return true;
    }
    // Not wanted now, but never thrown away.
    const KeptAside kept = KeepRecoveryAside(folderFd, folderPath, leftover.name, record.time);
    if (!kept.ok)
        ShowMessageBox(QStringLiteral("The unsaved changes to %1 could not be set aside: %2 They are offered again "
                                   "the next time Vorlisk starts.")
                        .arg(DocumentInMessage(record.documentPath), BytesText(kept.problem)));
    leftover.file.Reset();
    return false;
}
