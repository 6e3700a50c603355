// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One contact as the entry dialog holds it, and the fixed-column "QSO:" line
// it becomes in the log.

#include <array>
#include <string>
#include <string_view>

// The entry dialog's frequency and mode lists in their order: a record's
// m_nBand and m_nMode are positions in them. The first frequency carries a
// trailing blank as it always has; the line leaves it out.
inline constexpr std::array<std::string_view, 6> kFrequencyItems{" 1850 ", " 3500", " 7000", "14000", "21000", "28000"};
inline constexpr std::array<std::string_view, 4> kModeItems{"CW", "PH", "RY", "TV"};

struct QsoRecord {
    int m_nBand = -1;             // frequency list position, -1 for none
    std::string m_strRcvdCall;
    std::string m_strDate;        // normally YYYY-MM-DD
    std::string m_strSentCall;
    std::string m_strRcvdNr;
    std::string m_strRcvdObl;
    std::string m_strSentNr;
    std::string m_strSentObl;
    std::string m_strTime;        // normally HHMM
    int m_nMode = -1;             // mode list position, -1 for none

    bool operator==(const QsoRecord&) const = default;
};

// The frequency list's item at `band` without trailing blanks (" 1850" ..
// "28000"), " ????" for a position the list does not have.
std::string_view FrequencyText(int band);
// The mode list's item at `mode` ("CW", "PH", "RY", "TV"), " ??" for a
// position the list does not have.
std::string_view ModeText(int mode);

// The contact as one "QSO:" line ending in CR LF. Widths are minimums.
std::string FormatQsoLine(const QsoRecord& record);

// The sent serial number to offer after `sentNr`: atoi rules, plus one, "%03i".
std::string NextSerial(std::string_view sentNr);
