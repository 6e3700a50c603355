// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecoveryWriter.h"

#include "files/FileError.h"
#include "files/PrivateFolder.h"
#include "files/RecoveryFolder.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// How much lower than the rest of the program the writing thread runs.
constexpr int kWriterNiceness = 10;
} // namespace

RecoveryWriter::RecoveryWriter(ProblemHandler onProblem) : m_onProblem(std::move(onProblem)) {}

RecoveryWriter::~RecoveryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void RecoveryWriter::Write(RecoveryRecord record)
{
    record.processId = static_cast<int>(::getpid());
    record.time = static_cast<std::int64_t>(std::time(nullptr));
    if (!m_haveFolder || m_folderInDoubt.exchange(false)) {
        PrivateFolder folder = OpenPrivateFolder(UserFolder::State, kRecoveryFolder, true);
        if (!folder.fd.Valid()) {
            m_haveFolder = false;
            Report(folder.problem);
            return;
        }
        std::lock_guard lock(m_mutex);
        m_newFolder = std::move(folder.fd);
        m_newFolderPath = std::move(folder.path);
        m_haveFolder = true;
    }
    Enqueue(Job{Job::Kind::Write, std::move(record), std::nullopt});
}

std::string RecoveryWriter::TakeBuffer()
{
    std::lock_guard lock(m_mutex);
    std::string buffer = std::move(m_spare);
    m_spare = std::string();
    buffer.clear();
    return buffer;
}

void RecoveryWriter::KeepBuffer(std::string&& text)
{
    if (text.capacity() > m_spare.capacity())
        m_spare = std::move(text);
}

void RecoveryWriter::Remove() { Enqueue(Job{Job::Kind::Remove, std::nullopt, std::nullopt}); }

void RecoveryWriter::Adopt(UniqueFd folder, std::string folderPath, std::string name, UniqueFd lockedFile)
{
    m_haveFolder = true;
    Enqueue(Job{Job::Kind::Adopt, std::nullopt,
                Adoption{std::move(folder), std::move(folderPath), std::move(name), std::move(lockedFile)}});
}

void RecoveryWriter::Enqueue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        // Only the newest text counts: one still waiting is replaced, and
        // one waiting before a removal is not written at all.
        if (job.kind != Job::Kind::Adopt) {
            while (!m_jobs.empty() && m_jobs.back().kind == Job::Kind::Write) {
                KeepBuffer(std::move(m_jobs.back().record->text));
                m_jobs.pop_back();
            }
        }
        m_jobs.push_back(std::move(job));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

void RecoveryWriter::WaitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

std::string RecoveryWriter::FilePath()
{
    WaitUntilIdle();
    std::lock_guard lock(m_mutex);
    return m_name.empty() ? std::string() : m_folderPath + "/" + m_name;
}

void RecoveryWriter::Run()
{
    // Where the processors are busy, the window's thread goes first: a copy
    // taken a little later costs the operator nothing, a late key does.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWriterNiceness);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            break; // stopping, and nothing left to do
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (m_newFolder.Valid()) {
            m_folder = std::move(m_newFolder);
            m_folderPath = std::move(m_newFolderPath);
        }
        m_busy = true;
        lock.unlock();
        Do(job);
        lock.lock();
        if (job.record)
            KeepBuffer(std::move(job.record->text));
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

void RecoveryWriter::Do(Job& job)
{
    switch (job.kind) {
    case Job::Kind::Write:
        DoWrite(*job.record);
        break;
    case Job::Kind::Remove:
        DoRemove();
        break;
    case Job::Kind::Adopt:
        DoRemove(); // a file of our own before it is not wanted any more
        m_folder = std::move(job.adoption->folder);
        m_folderPath = std::move(job.adoption->folderPath);
        m_name = std::move(job.adoption->name);
        m_file = std::move(job.adoption->file);
        break;
    }
}

void RecoveryWriter::DoWrite(const RecoveryRecord& record)
{
    if (!m_folder.Valid())
        return; // the folder could not be had; that was reported
    const bool newFile = m_name.empty();
    const std::string name = newFile ? NewRecoveryFileName(record.documentPath) : m_name;
    const std::string temporary = RecoveryTemporaryName(name);
    const int folder = m_folder.Get();
    const auto fail = [&](int err, const std::string& where) {
        ::unlinkat(folder, temporary.c_str(), 0);
        m_folderInDoubt = true;
        Report(err > 0 ? FileErrorMessage(err, where) : std::string(kFailedToSaveDocumentText));
    };

    UniqueFd file(CreatePrivateFile(folder, temporary));
    if (!file.Valid())
        return fail(errno, m_folderPath);
    // Locked before it takes the recovery file's name, so that the name
    // never leads to a file nobody holds while this program lives.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return fail(errno, m_folderPath + "/" + temporary);
    if (const int err = WriteFully(file.Get(), RecoveryFileHead(record)))
        return fail(err, m_folderPath);
    if (const int err = WriteFully(file.Get(), record.text))
        return fail(err, m_folderPath);
    if (const int err = SyncRetrying(file.Get()))
        return fail(err, m_folderPath);
    if (::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
        return fail(errno, m_folderPath);
    // The new name must outlive a power cut as well.
    const int err = SyncRetrying(folder);
    if (err != 0 && err != EINVAL && err != EROFS)
        Report(FileErrorMessage(err, m_folderPath));
    else if (m_failing)
        Report({});
    m_name = name;
    m_file = std::move(file); // the old file's lock goes with it
}

void RecoveryWriter::DoRemove()
{
    if (m_name.empty())
        return;
    ::unlinkat(m_folder.Get(), m_name.c_str(), 0);
    SyncRetrying(m_folder.Get());
    m_file.Reset();
    m_name.clear();
}

void RecoveryWriter::Report(const std::string& problem)
{
    m_failing = !problem.empty();
    if (m_onProblem)
        m_onProblem(problem);
}
