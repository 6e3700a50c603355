// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a recovery file holds: the unsaved text of a document, which file it
// belongs to, and when and by which process it was taken.
//
// The file is a few lines of ASCII followed by the document's path and its text,
// each announced with its length, so that the path and the text may hold any
// bytes and a file that was cut short is told from a whole one:
//
//   Vorlisk recovery 1
//   process 12345
//   time 1746385985
//   stamp 2049 1311 83000 1746380000 123456789      ("stamp -" when none)
//   path 20
//   /home/op/contest.log
//   text 83000
//   <the 83000 bytes of the text, to the end of the file>
//
// The text is always the last bytes of the file: `tail -c 83000` gives the
// document back by hand.

#include "files/FileStamp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct RecoveryRecord {
    int processId = 0;
    std::int64_t time = 0;  // when the text was taken, seconds since the epoch
    std::string documentPath;  // the document's file; empty for one never saved
    FileStamp documentStamp;   // that file as it was last opened or saved (invalid: none)
    std::string text;          // the document's text, byte for byte
};

// Everything in front of the text: the header lines, the path and the line
// that announces the text's length. The file is this followed by `text`.
std::string RecoveryFileHead(const RecoveryRecord& record);

// The largest recovery file worth reading when a text may hold at most
// `maxTextBytes`: such a text, a path of the longest size, and the header
// lines.
constexpr std::size_t MaxRecoveryFileBytes(std::size_t maxTextBytes) { return maxTextBytes + 4096 + 512; }

struct ParsedRecovery {
    bool ok = false;
    RecoveryRecord record;
    std::string problem;  // when not ok: why, as the end of a sentence ("it is cut short")
};

// Reads a whole recovery file. Refuses anything that is not exactly one
// record: empty, of another kind, cut short, with bytes after its end, or
// with a text longer than `maxTextBytes`.
ParsedRecovery ParseRecoveryFile(std::string_view bytes, std::size_t maxTextBytes);

// `time` as the operator reads it: local date and time, "2026-05-04 21:13:05".
std::string LocalTimeText(std::int64_t time);
