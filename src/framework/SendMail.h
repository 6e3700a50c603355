// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Mailing the document: the desktop's mail client opens a new message with
// the document as its one attachment (xdg-email). A copy made for the mail
// goes to a private folder of the program's own under the user's runtime
// folder (else the cache folder) and outlives the program, since the mail
// client may read it only when the message is sent; copies older than a day
// are removed at a later start.

#include <QObject>
#include <QString>

class CDocument;

class SendMail : public QObject {
    Q_OBJECT
public:
    explicit SendMail(QObject* parent = nullptr);
    ~SendMail() override;

    // True when a mail client can be asked (xdg-email is on PATH).
    static bool Available();

    // The Send command: a document without a path or with changes goes as a
    // temporary copy (the document keeps its path and modified flag); a
    // saved, unchanged document goes as its own file.
    void Send(CDocument& document);

    // The program the mail is handed to; tests point it at a script.
    void SetMailProgram(const QString& program) { m_program = program; }

    // Removes the copies made for mails more than a day ago.
    static void RemoveOldCopies();

signals:
    // The mail client was asked (successfully or not); for tests.
    void Finished(bool ok);

private:
    void Launch(const QString& file);

    QString m_program = QStringLiteral("xdg-email");
};
