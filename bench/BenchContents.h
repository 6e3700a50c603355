// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a file opened in the program may hold, at the size limit: a contest
// log, and files that are no log at all (opened by mistake, or a log that
// lost its line ends), each the worst case of one kind of content for an
// editor.

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct Content {
    std::string name;
    std::string bytes;
    // Where "the middle" is: a character start near half the text.
    std::size_t middle = 0;
    bool isLog = false;
};

// The contents, each `size` bytes or up to three less (whole characters).
std::vector<Content> MakeContents(std::size_t size);

} // namespace bench
