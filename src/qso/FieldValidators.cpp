// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qso/FieldValidators.h"

#include <QLineEdit>

#include <algorithm>

InsertionValidator::InsertionValidator(QLineEdit& edit) : QValidator(&edit)
{
    // The lambda runs in this validator's context, so the link ends with it, and the validator is
    // a child of the edit. m_previous takes every new text of the field, however it came, so the
    // next validate compares against what the field last held.
    connect(&edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_previous = text; });
}

QValidator::State InsertionValidator::validate(QString& input, int& /*pos*/) const
{
    // The common prefix and the common suffix of the old and new text leave the inserted span. For
    // example, "AB" becoming "AxB" gives prefix 1 and suffix 1, so [1, 2) is new.
    const qsizetype shorter = std::min(input.size(), m_previous.size());
    qsizetype prefix = 0;
    while (prefix < shorter && input[prefix] == m_previous[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // Capping the suffix at shorter - prefix keeps it from overlapping the prefix. For example,
    // "AA" becoming "AAA" gives prefix 2 and suffix 0, so only [2, 3) is checked.
    while (suffix < shorter - prefix && input[input.size() - 1 - suffix] == m_previous[m_previous.size() - 1 - suffix])
        ++suffix;
    // A pure deletion gives begin == end, which both rules accept unchanged.
    return CheckInserted(input, prefix, input.size() - suffix);
}

QValidator::State UpperCaseValidator::CheckInserted(QString& input, qsizetype begin, qsizetype end) const
{
    for (qsizetype i = begin; i < end; ++i)
        input[i] = input[i].toUpper();
    return Acceptable;
}

QValidator::State DigitsValidator::CheckInserted(QString& input, qsizetype begin, qsizetype end) const
{
    for (qsizetype i = begin; i < end; ++i) {
        // Only ASCII digits pass; one bad character makes the whole edit Invalid.
        if (input[i] < QLatin1Char('0') || input[i] > QLatin1Char('9'))
            return Invalid;
    }
    return Acceptable;
}
