// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Log text on the clipboard, in the primary selection and in drag and drop.
// The log view hands its text over as the exact bytes, under a MIME type of
// the program's own, so that a view of this program (in this process or in
// another one) takes them back unchanged: NUL, bytes that are not UTF-8 and
// every kind of line end included. Beside them it offers plain text for
// other programs.

#include <QMimeData>

#include <optional>
#include <string>
#include <string_view>

inline const QString kLogBytesMimeType = QStringLiteral("application/x-vorlisk-log-bytes");

class LogClipboardData : public QMimeData {
public:
    explicit LogClipboardData(std::string_view bytes);

    // The program's own type first, then plain text. The plain text (the
    // bytes as ReadableText shows them) is made only when someone asks.
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray m_bytes;
};

// The bytes a log view inserts for `data`: the exact bytes when a view of the
// program handed them over; text from other programs as its UTF-8 bytes with
// every line end made CR LF; nothing when `data` holds neither.
std::optional<std::string> BytesToInsert(const QMimeData* data);

// Whether BytesToInsert gives something for `data`, without converting.
bool HoldsInsertableText(const QMimeData* data);
