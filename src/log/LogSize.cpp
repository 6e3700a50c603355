// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "log/LogSize.h"

#include "log/LogLimits.h"

#include <algorithm>

// Checks whether an edited log stays within kMaxLogBytes, and builds the operator messages about
// that limit. LogFits clips the removal range, measures the bytes that stay, and keeps room for
// the end-of-log line unless those bytes already hold the marker. The message builders all use the
// comma-grouped number from MaxLogSizeText.
bool LogFits(std::string_view text, std::size_t insertBytes, std::size_t removeStart, std::size_t removeEnd)
{
    removeEnd = std::min(removeEnd, text.size());
    removeStart = std::min(removeStart, removeEnd);
    const std::string_view head = text.substr(0, removeStart);
    const std::string_view tail = text.substr(removeEnd);
    const std::size_t size = head.size() + tail.size();
    // Room for the 13-byte end-of-log line: 1048575 - 13 leaves 1048562 bytes.
    std::size_t limit = kMaxLogBytes - kEndOfLogLine.size();
    // Far from the limit the marker search is not needed at all: the log
    // fits even with its end-of-log line still to come.
    if (size > limit || insertBytes > limit - size) {
        // The removal can join a marker together, so the last 10 bytes of head and the first 10 of
        // tail are searched as one string. That is one byte short of the 11-byte marker.
        const std::size_t overlap = kEndOfLogMarker.size() - 1;
        std::string join(head.substr(head.size() - std::min(head.size(), overlap)));
        join.append(tail.substr(0, overlap));
        if (head.find(kEndOfLogMarker) != std::string_view::npos ||
            tail.find(kEndOfLogMarker) != std::string_view::npos || join.find(kEndOfLogMarker) != std::string::npos)
            limit = kMaxLogBytes;
    }
    // Written so that no sum can wrap around.
    return size <= limit && insertBytes <= limit - size;
}

std::string MaxLogSizeText()
{
    std::string digits = std::to_string(kMaxLogBytes);
    // Commas go in from the right every three digits: "1048575" gets one at 4, then at 1, giving
    // "1,048,575".
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string LogTooLargeToSaveText()
{
    return "The log is too large to save: a log may hold at most " + MaxLogSizeText() +
           " bytes, its END-OF-LOG: line included. Shorten it and save again.";
}

std::string LogFullForContactText()
{
    return "The log is full: a log can hold at most " + MaxLogSizeText() +
           " bytes, and this contact with the END-OF-LOG: line would make it larger. The contact has not been "
           "added and stays in the dialog.\n\nClose the dialog, save this log and start a new log for further "
           "contacts.";
}

std::string LogFullForTypingText()
{
    return "The log is full: a log holds at most " + MaxLogSizeText() + " bytes.";
}
