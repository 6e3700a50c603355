// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/SegmentStyles.h"

std::string SegmentStyles(std::string_view bytes)
{
    std::string styles(bytes.size(), '\0');
    char style = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Control characters are pieces of their own already (drawn as
        // their names in boxes): the style stays while they last.
        const bool pieceStart = byte >= 0x20 && byte != 0x7F && (byte & 0xC0) != 0x80;
        if (run >= kSegmentBytes && pieceStart) {
            style ^= 1;
            run = 0;
        }
        styles[i] = style;
        ++run;
        if (byte == '\n' || (byte == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            style = 0;
            run = 0;
        }
    }
    return styles;
}
