// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Unsaved work survives a crash: while the document has unsaved changes, a
// copy of its text is kept in a recovery file (see files/RecoveryWriter.h),
// and at the next start the copies that dead programs left are offered back.
//
// When the copy is written:
// - at once after every line the program appends (a contact: none may be
//   lost), as soon as the line is on the screen;
// - otherwise one second after the first change that is not in the copy yet.
//   A single-shot timer, started by that change and not pushed back by the
//   ones after it: whatever is typed reaches the copy within a second, even
//   while the operator keeps typing, and no timer runs while nothing changes.
// The copy is removed once the changes are saved or the document is replaced
// (New, Open, or reloading it), and when the program ends normally, which it
// does only after the save prompt was answered. A crash leaves it.

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <string>

class CDocument;
class RecoveryWriter;
class SingleDocTemplate;
struct ClaimedRecovery;

class DataRecoveryHandler : public QObject {
    Q_OBJECT
public:
    // From the first change to its copy, at most.
    static constexpr int kDelayMs = 1000;

    explicit DataRecoveryHandler(SingleDocTemplate& docTemplate, QObject* parent = nullptr);
    ~DataRecoveryHandler() override;

    // The text is about to change (any change: the operator's or the program's).
    void OnTextChanging();
    // A line was appended at the end: its copy is taken at once, as soon as
    // the line is painted.
    void OnAppendedAtEnd();

    // Start-up, once the window is shown: offers the unsaved changes that
    // programs which died left behind, one after another, until one is
    // recovered; reports recovery files that cannot be used, and saves that
    // were interrupted while they rewrote a file in place.
    void OfferLeftovers();
    // The program ends after the operator saved or chose not to save: the
    // copy is not needed any more.
    void EndOfRun();

    // For the benchmark, which measures with and without copies.
    void SetEnabled(bool enabled);
    // For tests: takes a copy that waits for the events in hand, and waits
    // until every copy is on disk; the recovery file's path then (empty when
    // there is none).
    void WaitUntilWritten();
    std::string FilePath();
    bool IsCopyPending() const { return m_timer.isActive(); }

private:
    void OnModifiedChanged(bool modified);
    void WriteNow();
    void TakeQueuedCopy();
    void ShowProblem(const QString& problem);
    bool Offer(ClaimedRecovery& found, int folderFd, const std::string& folderPath);

    SingleDocTemplate& m_template;
    CDocument& m_doc;
    QTimer m_timer;
    bool m_enabled = true;
    bool m_mayHaveFile = false;   // a copy was written or adopted and not removed since
    bool m_copyQueued = false;    // an appended line's copy waits for the events in hand
    bool m_problemShown = false;  // the operator knows copies cannot be written now
    std::unique_ptr<RecoveryWriter> m_writer;
};
