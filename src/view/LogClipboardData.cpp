// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/LogClipboardData.h"

#include "text/LineEnds.h"
#include "text/ReadableText.h"

namespace {
const QString kTextPlain = QStringLiteral("text/plain");
} // namespace

LogClipboardData::LogClipboardData(std::string_view bytes)
    : m_bytes(bytes.data(), static_cast<qsizetype>(bytes.size()))
{
}

QStringList LogClipboardData::formats() const { return {kLogBytesMimeType, kTextPlain}; }

QVariant LogClipboardData::retrieveData(const QString& mimeType, QMetaType type) const
{
    // The log bytes go out as stored. Plain text is rebuilt with ReadableText on every request: a
    // QString if one is asked for, otherwise the bytes of that text. Any other type gives an empty
    // QVariant.
    if (mimeType == kLogBytesMimeType)
        return m_bytes;
    if (mimeType != kTextPlain)
        return {};
    const std::string text = ReadableText(std::string_view(m_bytes.constData(), static_cast<std::size_t>(m_bytes.size())));
    if (type.id() == QMetaType::QString)
        return QString::fromStdString(text);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> BytesToInsert(const QMimeData* data)
{
    if (data == nullptr)
        return std::nullopt;
    // The program's own type wins over plain text, because a LogClipboardData offers both and only
    // its own keeps NUL bytes and line ends exactly.
    if (data->hasFormat(kLogBytesMimeType)) {
        const QByteArray bytes = data->data(kLogBytesMimeType);
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    if (data->hasText()) {
        // Text from elsewhere comes as a QString. Its UTF-8 form gets CR LF line ends before
        // insertion.
        const QByteArray utf8 = data->text().toUtf8();
        return WithCrLfLineEnds(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }
    return std::nullopt;
}

bool HoldsInsertableText(const QMimeData* data)
{
    // The same two checks BytesToInsert makes, with nothing copied or converted.
    return data != nullptr && (data->hasFormat(kLogBytesMimeType) || data->hasText());
}
