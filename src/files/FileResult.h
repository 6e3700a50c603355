// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How opening or saving a file ended. The file layer fills it in; the
// document and the template hand it on as it is, adding only the outcomes
// that are theirs (the operator cancelled, the file is open already), so
// that every layer up to the command learns the same thing the same way.

#include "files/FileStamp.h"

#include <string>

struct FileResult {
    enum class Status {
        Done,         // the file was read or written
        NotOpened,    // it could not be opened: nothing was read or written
        Failed,       // reading or writing began and failed (a failed save leaves
                      // the old file as it was: see WriteFileSafely)
        Cancelled,    // the operator chose not to go on (a prompt, a file dialog)
        AlreadyOpen,  // the file is the open document already: nothing was done
    };

    Status status = Status::Failed;
    std::string message;  // what to tell the operator after NotOpened or Failed
    int errorNumber = 0;  // the errno behind a failure, 0 when there was none
    FileStamp stamp;      // the file as read or written, when Done

    bool Ok() const { return status == Status::Done; }

    static FileResult With(Status status) { return FileResult{status, {}, 0, {}}; }
};
