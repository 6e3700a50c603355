// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qso/AddQsoCommand.h"

#include "log/LogSize.h"
#include "log/LogText.h"

#include <string>

QsoRecord StartingQsoValues()
{
    QsoRecord record;
    record.m_nBand = -1;
    record.m_strDate = "2004-04-10";
    record.m_strSentNr = "001";
    record.m_strTime = "2200";
    record.m_nMode = -1;
    return record;
}

QsoRecord StartAddQso(TextHolder& log)
{
    StripEndOfLog(log);
    return StartingQsoValues();
}

AddQsoAnswer AddQso(TextHolder& log, const QsoRecord& entered)
{
    AddQsoAnswer answer;
    answer.record = entered;
    const std::string line = FormatQsoLine(entered);
    // Far from the limit only the length is read: the text itself is neither
    // copied nor scanned per contact.
    if (!LogFits(log.Text(), line.size())) {
        answer.next = AddQsoAnswer::Next::LogFull;
        return answer;
    }
    AppendQsoLine(log, line);
    answer.record.m_strSentNr = NextSerial(entered.m_strSentNr);
    answer.record.m_strRcvdCall.clear();
    answer.record.m_strRcvdNr.clear();
    answer.record.m_strRcvdObl.clear();
    return answer;
}
