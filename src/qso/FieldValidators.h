// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The edit rules of the entry dialog's fields. Only typed, pasted or dropped
// text is checked; text set by the program is taken as it stands.

#include <QString>
#include <QValidator>

class QLineEdit;

// Base of the edit rules: finds what an edit inserted by comparing the new
// text with the text the field last held.
class InsertionValidator : public QValidator {
public:
    explicit InsertionValidator(QLineEdit& edit);

    State validate(QString& input, int& pos) const override;

protected:
    // The characters [begin, end) of `input` are new.
    virtual State CheckInserted(QString& input, qsizetype begin, qsizetype end) const = 0;

private:
    QString m_previous;
};

// Letters typed or pasted become capitals, one character for one, so the
// caret stays where it was.
class UpperCaseValidator final : public InsertionValidator {
public:
    using InsertionValidator::InsertionValidator;

protected:
    State CheckInserted(QString& input, qsizetype begin, qsizetype end) const override;
};

// Only the digits 0 to 9 can be typed or pasted; anything else is refused whole.
class DigitsValidator final : public InsertionValidator {
public:
    using InsertionValidator::InsertionValidator;

protected:
    State CheckInserted(QString& input, qsizetype begin, qsizetype end) const override;
};
