// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A change of the log's bytes as a reader of its readable text (ReadableText)
// sees it. Bytes that are not UTF-8 make the two differ: putting 0xA9 after a
// stray 0xC3 turns the "Ã" shown into "é" rather than adding a "©", and
// taking away half of a sequence turns one character into two others.

#include <cstddef>
#include <string>
#include <string_view>

struct ReadableChange {
    // The byte position, the same in the text before and after, from which
    // the readable text differs.
    std::size_t position = 0;
    // The readable text (UTF-8) taken away there, and the one put in.
    std::string removed;
    std::string inserted;
};

// The change that replaced the bytes `removed` at `position` with the
// `insertedLength` bytes that now stand at after[position]. `after` is the
// whole text after the change.
ReadableChange DescribeChange(std::string_view after, std::size_t position, std::string_view removed,
                              std::size_t insertedLength);
