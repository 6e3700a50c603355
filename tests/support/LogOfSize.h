// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A log-like text of exactly `size` bytes, for the tests of the size limit:
// short lines, as real logs have.

#include <cstddef>
#include <string>

inline std::string LogOfSize(std::size_t size)
{
    std::string text;
    text.reserve(size);
    while (text.size() + 80 <= size)
        text += std::string(78, 'a') + "\r\n";
    text += std::string(size - text.size(), 'a');
    return text;
}
