// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/SegmentStyles.h"

std::string SegmentStyles(std::string_view bytes, char firstStyle)
{
    std::string styles(bytes.size(), '\0');
    char style = firstStyle;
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
        if (byte == '\r' || byte == '\n') {
            // Line ends keep style 0: when the style of a line end changes,
            // the editor takes it for a change that runs on into the next
            // lines (as a comment that starts) and wraps every line from the
            // top of the view to the end of the log again.
            styles[i] = 0;
            style = 0;
            run = 0;
            continue;
        }
        styles[i] = style;
        ++run;
    }
    return styles;
}
