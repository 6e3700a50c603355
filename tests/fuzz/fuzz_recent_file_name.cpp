// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The recent-file names on the File menu: whatever the path and working
// folder, the name shown ends with the file's own name, is the whole path,
// the file's name alone or a shortened path within the length, and its menu
// text doubles every "&".
#include "FuzzCheck.h"
#include "app/RecentFileList.h"
#include "text/ReadableText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

// Characters as the menu shows them: the name is shown through ReadableText,
// whose output is always UTF-8, so its lead bytes count the characters.
std::size_t ShownLength(const std::string& bytes)
{
    const std::string text = ReadableText(bytes);
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    const std::size_t maxLength = in.ConsumeIntegralInRange<std::size_t>(0, 64);
    const std::string currentDir = in.ConsumeRandomLengthString(48);
    const std::string path = in.ConsumeRemainingBytesAsString();

    const std::string shown = RecentFileDisplayName(path, currentDir, maxLength);
    const auto slash = path.rfind('/');
    const std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    FUZZ_CHECK(shown.size() >= title.size() && shown.compare(shown.size() - title.size(), title.size(), title) == 0);
    if (shown != path && shown != title) {
        // A shortened path: the first folder, "/...", the last folders and the name.
        FUZZ_CHECK(shown.find("/...") != std::string::npos);
        FUZZ_CHECK(ShownLength(shown) <= maxLength);
        FUZZ_CHECK(shown.size() < path.size());
    }

    const std::string menu = RecentFileMenuText(1, shown);
    FUZZ_CHECK(menu.compare(0, 3, "&1 ") == 0);
    FUZZ_CHECK(std::count(menu.begin(), menu.end(), '&') == 1 + 2 * std::count(shown.begin(), shown.end(), '&'));
    return 0;
}
