// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveBench.h"

#include "BenchLogs.h"
#include "BenchProgram.h"

#include "log/LogLimits.h"
#include "view/CVorliskView.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

namespace bench {

namespace {

void WriteAllBytes(int fd, std::string_view bytes)
{
    // write may take fewer bytes than asked; the loop resumes at `done`. A result of 0 also
    // throws, since it would otherwise repeat forever.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            throw std::runtime_error("write failed");
        done += static_cast<std::size_t>(n);
    }
}

// Wall time of `step` in milliseconds: nanoseconds divided by 1e6.
double TimedMs(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

void WriteFsyncRename(const std::string& folder, const std::string& target, std::string_view bytes, bool syncFolder)
{
    const std::string temp = folder + "/.floor.tmp";
    // Each call reuses the same temporary name; O_TRUNC drops whatever an earlier call left there.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + temp);
    WriteAllBytes(fd, bytes);
    // fsync comes before rename, so the bytes are on disk before `target` names them; the || chain
    // skips the later steps after the first failure.
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temp.c_str(), target.c_str()) != 0)
        throw std::runtime_error("fsync, close or rename failed");
    if (syncFolder) {
        // O_DIRECTORY makes the open fail unless `folder` is a directory; fsync on it puts the
        // rename's entry change on disk.
        const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (dir < 0 || fsync(dir) != 0 || close(dir) != 0)
            throw std::runtime_error("cannot sync " + folder);
    }
}

std::vector<Row> MeasureSave(BenchProgram& program, const std::string& work, int runs)
{
    const std::string saveLog = work + "/save.log";
    // A separate target keeps the floor from replacing the file the program saves to.
    const std::string floorTarget = work + "/save-floor.log";
    std::vector<double> saveMs, floorMs, floorDirMs;
    for (int r = 0; r < runs; ++r) {
        std::fprintf(stderr, "save run %d/%d\n", r + 1, runs);
        // A new log of kMaxLogBytes is written and opened every run, so each save writes the same
        // amount.
        program.New();
        WriteFile(saveLog, MakeLog(kMaxLogBytes));
        program.Open(saveLog);
        Settle();
        // The floor writes exactly the text the view holds, so both sides write the same bytes.
        const std::string bytes(program.View().Text());
        // Alternate which goes first, so neither always meets a cold cache.
        for (int k = 0; k < 3; ++k) {
            // The first measure rotates with the run: r = 0 gives save, floor, folder floor; r = 1
            // gives floor, folder floor, save; r = 2 gives folder floor, save, floor.
            const int which = (r + k) % 3;
            if (which == 0)
                saveMs.push_back(TimedMs([&] { program.App().OnFileSave(); }));
            else
                (which == 2 ? floorDirMs : floorMs)
                    .push_back(TimedMs([&] { WriteFsyncRename(work, floorTarget, bytes, which == 2); }));
        }
        // Checked once per run, after the three timings, so its cost falls outside them.
        program.ThrowIfProblems();
    }
    // Example: a 30 ms save against a 20 ms floor prints 1.50× and passes the 2× limit; the
    // folder-sync row carries no limit and no verdict.
    const double sv = Median(saveMs), sf = Median(floorMs), sd = Median(floorDirMs);
    return {
        {"Save 1,048,575 B (safe save)", Fmt("%.1f ms", sv), Fmt("%.1f ms write, fsync, rename", sf),
         Fmt("%.2f×", sv / sf), "≤ 2×", Verdict(sv <= 2 * sf)},
        {"Save 1,048,575 B (safe save), against a floor that also syncs the folder", Fmt("%.1f ms", sv),
         Fmt("%.1f ms write, fsync, rename, fsync folder", sd), Fmt("%.2f×", sv / sd), "", ""},
    };
}

} // namespace bench
