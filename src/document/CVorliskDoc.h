// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The log document: a new log starts from the header template, a stored log
// always carries its end-of-log line, the file holds the view's bytes, and
// no log is saved that could not be opened again.

#include "framework/CDocument.h"

class CVorliskDoc : public CDocument {
    Q_OBJECT
public:
    explicit CVorliskDoc(QObject* parent = nullptr);

    bool OnNewDocument() override;
    void Serialize(Archive& archive) override;
    FileResult OnSaveDocument(const std::string& path) override;
};
