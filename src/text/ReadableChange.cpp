// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/ReadableChange.h"

#include "text/ReadableOffsets.h"
#include "text/ReadableText.h"

#include <algorithm>

namespace {

// The bytes either side of a change that can make one character with the
// changed bytes: a character is at most four bytes long, so three before it;
// after it the characters of the old and the new text line up again within
// two characters, well inside sixteen bytes.
constexpr std::size_t kBytesBefore = 3;
constexpr std::size_t kBytesAfter = 16;

std::size_t NextCharStart(std::string_view text, std::size_t i) { return i + ReadableCharLength(text, i); }

} // namespace

ReadableChange DescribeChange(std::string_view after, std::size_t position, std::string_view removed,
                              std::size_t insertedLength)
{
    const std::size_t headStart = position - std::min(position, kBytesBefore);
    const std::string_view head = after.substr(headStart, position - headStart);
    const std::string_view inserted = after.substr(position, insertedLength);
    const std::string_view tail = after.substr(std::min(after.size(), position + insertedLength), kBytesAfter);
    std::string before(head);
    before.append(removed).append(tail);
    std::string now(head);
    now.append(inserted).append(tail);

    // The readable text differs from the character that holds the change's
    // first byte, in the old text or in the new one, whichever starts first.
    // (A character start before the change stays one in both texts: it is
    // a lead byte, or no character of the unchanged bytes reaches over it.)
    const std::size_t start = std::min(ReadableCharStart(before, head.size()), ReadableCharStart(now, head.size()));
    const std::size_t changeEndBefore = head.size() + removed.size();
    const std::size_t changeEndNow = head.size() + inserted.size();
    std::size_t endBefore = start;
    std::size_t endNow = start;
    while (endBefore < changeEndBefore)
        endBefore = NextCharStart(before, endBefore);
    while (endNow < changeEndNow)
        endNow = NextCharStart(now, endNow);
    // Past the change both texts go on with the same bytes: it ends where
    // both have a character start at the same byte of them.
    while (endBefore - changeEndBefore != endNow - changeEndNow) {
        if (endBefore - changeEndBefore < endNow - changeEndNow)
            endBefore = NextCharStart(before, endBefore);
        else
            endNow = NextCharStart(now, endNow);
    }
    ReadableChange change;
    change.position = headStart + start;
    change.removed = ReadableText(std::string_view(before).substr(start, endBefore - start));
    change.inserted = ReadableText(std::string_view(now).substr(start, endNow - start));
    return change;
}
