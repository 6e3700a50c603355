// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of log text as a screen reader is given them: the same runs the
// log view's word movement (Ctrl+Left, Ctrl+Right) steps over. A word is a run
// of word characters (letters, digits, "_" and every byte from 0x80 on, so a
// character that is not ASCII never splits), of blanks and control
// characters, or of punctuation; each line end (CR LF, a lone CR or LF) is an
// item of its own.

#include <cstddef>
#include <string_view>

struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;
};

// The word that holds bytes[i]; `i` must be less than bytes.size().
ByteRange WordAt(std::string_view bytes, std::size_t i);
