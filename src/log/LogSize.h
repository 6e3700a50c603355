// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one size rule of a log, and the messages that tell the operator about
// it. A log is never let grow past what can be opened again: kMaxLogBytes,
// with room kept for the end-of-log line that saving appends when the log
// lacks its marker.

#include <cstddef>
#include <string>
#include <string_view>

// Whether `text`, with its bytes [removeStart, removeEnd) taken away (a
// selection that typing replaces; the range is clipped to the text) and
// `insertBytes` new bytes put in, still fits a log. Room for the end-of-log
// line is kept unless the text that stays holds the marker (also where the
// removal joins it together); the bytes put in are not searched for it.
// Without an insertion or removal, this says whether the text can be saved.
bool LogFits(std::string_view text, std::size_t insertBytes = 0, std::size_t removeStart = 0,
             std::size_t removeEnd = 0);

// The largest log as the operator reads it: "1,048,575".
std::string MaxLogSizeText();

// Saving a log that does not fit.
std::string LogTooLargeToSaveText();
// Adding a contact to a log that has no room for it.
std::string LogFullForContactText();
// Typing or pasting into a log that has no room for it.
std::string LogFullForTypingText();
