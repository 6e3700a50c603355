// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecoveryRecord.h"

#include <charconv>
#include <climits>
#include <ctime>
#include <optional>

namespace {

constexpr std::string_view kFirstLine = "Vorlisk recovery 1";
constexpr std::string_view kCutShort = "it is cut short";
// A path longer than the system takes is no path of a file.
constexpr std::size_t kMaxPathBytes = PATH_MAX;

// Walks through the bytes of a recovery file, one field at a time. Every
// reader returns nothing when the bytes run out or do not fit.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_rest(bytes) {}

    bool AtEnd() const { return m_rest.empty(); }
    // True when the bytes ran out in the middle of a field: the file is cut.
    bool RanOut() const { return m_ranOut; }

    // One line without its LF.
    std::optional<std::string_view> Line()
    {
        const std::size_t lf = m_rest.find('\n');
        if (lf == std::string_view::npos) {
            m_ranOut = true;
            return std::nullopt;
        }
        const std::string_view line = m_rest.substr(0, lf);
        m_rest.remove_prefix(lf + 1);
        return line;
    }

    // A line "<key> <value>"; the value's text.
    std::optional<std::string_view> Field(std::string_view key)
    {
        const auto line = Line();
        if (!line || line->size() <= key.size() || line->substr(0, key.size()) != key ||
            (*line)[key.size()] != ' ')
            return std::nullopt;
        return line->substr(key.size() + 1);
    }

    std::optional<std::string_view> Bytes(std::size_t count)
    {
        if (m_rest.size() < count) {
            m_ranOut = true;
            return std::nullopt;
        }
        const std::string_view bytes = m_rest.substr(0, count);
        m_rest.remove_prefix(count);
        return bytes;
    }

private:
    std::string_view m_rest;
    bool m_ranOut = false;
};

// A decimal number written as the program writes it (no sign, no leading
// zero), nothing before or after it: a file says one thing one way only.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || std::to_string(value) != text)
        return std::nullopt;
    return value;
}

std::string StampText(const FileStamp& s)
{
    if (!s.valid)
        return "-";
    return std::to_string(s.device) + " " + std::to_string(s.inode) + " " + std::to_string(s.size) + " " +
           std::to_string(s.mtimeSeconds) + " " + std::to_string(s.mtimeNanoseconds);
}

std::optional<FileStamp> ParseStamp(const std::string_view whole)
{
    std::string_view text = whole;
    if (text == "-")
        return FileStamp{};
    FileStamp stamp;
    stamp.valid = true;
    std::string_view parts[5];
    for (std::string_view& part : parts) {
        const std::size_t blank = text.find(' ');
        part = text.substr(0, blank);
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
    const auto device = ParseNumber<std::uint64_t>(parts[0]);
    const auto inode = ParseNumber<std::uint64_t>(parts[1]);
    const auto size = ParseNumber<std::int64_t>(parts[2]);
    const auto seconds = ParseNumber<std::int64_t>(parts[3]);
    const auto nanoseconds = ParseNumber<std::int64_t>(parts[4]);
    if (!text.empty() || !device || !inode || !size || !seconds || !nanoseconds)
        return std::nullopt;
    stamp.device = *device;
    stamp.inode = *inode;
    stamp.size = *size;
    stamp.mtimeSeconds = *seconds;
    stamp.mtimeNanoseconds = *nanoseconds;
    // As the program writes it, and nothing else (no blank at the end).
    if (StampText(stamp) != whole)
        return std::nullopt;
    return stamp;
}

ParsedRecovery Refused(std::string_view problem)
{
    ParsedRecovery parsed;
    parsed.problem = problem;
    return parsed;
}

} // namespace

std::string RecoveryFileHead(const RecoveryRecord& record)
{
    std::string head(kFirstLine);
    head += "\nprocess " + std::to_string(record.processId);
    head += "\ntime " + std::to_string(record.time);
    head += "\nstamp " + StampText(record.documentStamp);
    head += "\npath " + std::to_string(record.documentPath.size()) + "\n";
    head += record.documentPath;
    head += "\ntext " + std::to_string(record.text.size()) + "\n";
    return head;
}

ParsedRecovery ParseRecoveryFile(std::string_view bytes, std::size_t maxTextBytes)
{
    if (bytes.empty())
        return Refused("it is empty");
    Reader in(bytes);
    const auto first = in.Line();
    if (!first || *first != kFirstLine) {
        // The start of the first line may be all that was written.
        if (in.RanOut() && kFirstLine.substr(0, bytes.size()) == bytes)
            return Refused(kCutShort);
        return Refused("it is not a Vorlisk recovery file");
    }
    ParsedRecovery parsed;
    RecoveryRecord& r = parsed.record;
    const auto damaged = [&in] { return Refused(in.RanOut() ? kCutShort : "it is damaged"); };

    const auto process = in.Field("process");
    const auto processId = process ? ParseNumber<int>(*process) : std::nullopt;
    if (!processId)
        return damaged();
    const auto time = in.Field("time");
    const auto seconds = time ? ParseNumber<std::int64_t>(*time) : std::nullopt;
    if (!seconds)
        return damaged();
    const auto stampText = in.Field("stamp");
    const auto stamp = stampText ? ParseStamp(*stampText) : std::nullopt;
    if (!stamp)
        return damaged();
    const auto pathLength = in.Field("path");
    const auto pathBytes = pathLength ? ParseNumber<std::size_t>(*pathLength) : std::nullopt;
    if (!pathBytes || *pathBytes > kMaxPathBytes)
        return damaged();
    const auto path = in.Bytes(*pathBytes);
    if (!path)
        return damaged();
    // The LF that ends the path, then the text's length.
    const auto afterPath = in.Line();
    if (!afterPath || !afterPath->empty())
        return damaged();
    const auto textLength = in.Field("text");
    const auto textBytes = textLength ? ParseNumber<std::size_t>(*textLength) : std::nullopt;
    if (!textBytes)
        return damaged();
    if (*textBytes > maxTextBytes)
        return Refused("its text is too large");
    const auto text = in.Bytes(*textBytes);
    if (!text)
        return damaged();
    if (!in.AtEnd())
        return Refused("it has more bytes than its text");

    r.processId = *processId;
    r.time = *seconds;
    r.documentStamp = *stamp;
    r.documentPath = *path;
    r.text = *text;
    parsed.ok = true;
    return parsed;
}

std::string LocalTimeText(std::int64_t time)
{
    const std::time_t t = static_cast<std::time_t>(time);
    struct tm local {};
    char text[64] = "";
    if (!::localtime_r(&t, &local) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0)
        return "an unknown time";
    return text;
}
