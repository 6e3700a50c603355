// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "log/HeaderTemplate.h"

#include "files/PosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr char kCtrlZ = '\x1A';

// The file's bytes up to the cap, or the empty string when it cannot be read.
// A read error part-way through drops the whole template: a half header is
// worse than none, because the operator would not notice what is missing.
// `wouldBlock` tells that the error was a read that would have waited.
std::string ReadRegularFile(const char* name, std::size_t cap, bool& wouldBlock)
{
    // O_NONBLOCK: opening a FIFO with no writer must not hang the program,
    // and a regular file whose contents are not there yet (the kernel's log)
    // must not hold it in a read either.
    const UniqueFd file(OpenAtRetrying(AT_FDCWD, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.Valid())
        return {};
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};

    std::string bytes;
    const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    const int err = ReadToEnd(file.Get(), expected, cap, bytes);
    if (err == EFBIG) {
        bytes.resize(cap);
        return bytes;
    }
    if (err != 0) {
        wouldBlock = err == EAGAIN;
        return {};
    }
    return bytes;
}

} // namespace

std::string ParseHeaderTemplate(std::string_view fileBytes)
{
    const std::size_t end = fileBytes.find(kCtrlZ);
    if (end != std::string_view::npos)
        fileBytes = fileBytes.substr(0, end);

    std::string result;
    result.reserve(fileBytes.size() + fileBytes.size() / 16 + 2);
    while (!fileBytes.empty()) {
        const std::size_t lf = fileBytes.find('\n');
        std::string_view line = fileBytes.substr(0, lf);
        // CR LF reads as one line end; a CR anywhere else is part of the line.
        if (lf != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        result.append(line);
        result.append("\r\n");
        if (lf == std::string_view::npos)
            break;
        fileBytes.remove_prefix(lf + 1);
    }
    return result;
}

std::string LoadHeaderTemplate(bool* wouldBlock)
{
    bool blocked = false;
    std::string text = ParseHeaderTemplate(ReadRegularFile(kHeaderTemplateFileName, kMaxHeaderTemplateBytes, blocked));
    if (wouldBlock)
        *wouldBlock = blocked;
    return text;
}
