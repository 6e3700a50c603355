// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the recovery file of one running program: the unsaved text of its
// document, written where a crash or a power cut cannot take it (see
// RecoveryFolder.h for where, RecoveryRecord.h for what).
//
// The writing happens on a thread of its own, so the operator never waits
// for the disk: Write() hands over a copy of the text and returns at once.
// Only the newest text matters, so a text handed over while an older one is
// still being written replaces any that waits. Each write goes to a new
// temporary file (mode 0600, created exclusively), is synced, and is renamed
// over the recovery file; the folder is synced after it. The program holds a
// lock on its recovery file from the moment it is written until it is
// removed or the program ends, which tells other programs it is alive.
//
// Nothing here removes the file unless told to: a program that dies leaves
// it for the next start.

#include "files/PosixFile.h"
#include "files/RecoveryRecord.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class RecoveryWriter {
public:
    // Told, from the writing thread, of every failed write (a sentence that
    // says why) and of the first write that works again after one (an empty
    // text).
    using ProblemHandler = std::function<void(const std::string& problem)>;

    explicit RecoveryWriter(ProblemHandler onProblem = {});
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;
    // Finishes what was handed over, then lets the file go (it stays).
    ~RecoveryWriter();

    // Writes the document's unsaved text: `record` with this process's id and the
    // present time filled in.
    void Write(RecoveryRecord record);
    // An empty string with room for a text as large as the last one written:
    // copying the next text into it costs no fresh memory.
    std::string TakeBuffer();
    // The unsaved text is no longer needed: removes the recovery file.
    void Remove();
    // Takes over a recovery file left by a program that died (claimed and
    // locked): from now on it is this program's own, replaced by the next
    // Write and removed by Remove.
    void Adopt(UniqueFd folder, std::string folderPath, std::string name, UniqueFd lockedFile);

    // Waits until everything handed over is on disk (or has failed).
    void WaitUntilIdle();
    // The recovery file as it stands once the work in hand is done: its full
    // path, or empty when there is none.
    std::string FilePath();

private:
    struct Adoption {
        UniqueFd folder;
        std::string folderPath;
        std::string name;
        UniqueFd file;
    };
    struct Job {
        enum class Kind { Write, Remove, Adopt } kind;
        std::optional<RecoveryRecord> record;
        std::optional<Adoption> adoption;
    };

    void Enqueue(Job job);
    void Run();
    void Do(Job& job);
    void DoWrite(const RecoveryRecord& record);
    void DoRemove();
    void Report(const std::string& problem);
    void KeepBuffer(std::string&& text); // with the mutex held

    ProblemHandler m_onProblem;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::string m_spare; // the memory of a text already written, for the next one
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread; // started with the first job
    // The folder is found on the caller's thread (it reads the environment),
    // once, and again after a write failed.
    bool m_haveFolder = false;
    std::atomic<bool> m_folderInDoubt{false};
    UniqueFd m_newFolder; // handed to the thread with its next job
    std::string m_newFolderPath;

    // Owned by the writing thread while it runs.
    UniqueFd m_folder;
    std::string m_folderPath;
    std::string m_name;   // the recovery file's name; empty when there is none
    UniqueFd m_file;      // the recovery file, open and locked
    std::atomic<bool> m_failing{false};
};
