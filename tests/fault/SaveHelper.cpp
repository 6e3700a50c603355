// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves a log through the document's real save path, for tests that make
// the file system fail under it or kill it in the middle of a save.
//
//   vorlisk_save_helper save   TARGET SOURCE   File Save of TARGET holding SOURCE's bytes
//   vorlisk_save_helper saveas TARGET SOURCE   Save As to TARGET
//   vorlisk_save_helper loop   TARGET FIRSTGEN saves generation after generation
//                                               until killed
//   vorlisk_save_helper open   TARGET -        File Open of TARGET; prints "OPENED <size>"
//                                               or "NOT-OPENED"
//   vorlisk_save_helper new    FOLDER -        File New in FOLDER (its header
//                                               template); prints "NEW <size>"
// "save" and "saveas" print every message shown as "MESSAGE: <text>" and a
// request for a file name as "ASKED-FOR-NAME". After a failed save they
// print "FAILED", wait for a line on standard input (the test looks at the
// folder meanwhile), unset VORLISK_FAULT_CALL (so a preloaded fault stops)
// and save again, printing "RETRY: ok" or "RETRY: failed". Exit code: 0 when the first save
// succeeded, 3 when it failed, 2 on wrong use.
#include "Generation.h"

#include "MemoryTextHolder.h"
#include "document/CVorliskDoc.h"
#include "framework/FileDialogs.h"
#include "framework/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Save As chooses `answer`; with none, a request for a name is printed and
// cancelled.
class ScriptedDialogs : public FileDialogs {
public:
    std::optional<std::string> answer;

protected:
    std::optional<std::string> ChooseOpenPath(QWidget*) override { return std::nullopt; }
    std::optional<std::string> ChooseSavePath(QWidget*, const std::string&) override
    {
        if (!answer)
            std::cout << "ASKED-FOR-NAME" << std::endl;
        return answer;
    }
};

std::string ReadAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string mode = argv[1];
    const std::string target = argv[2];

    SetMessageHandler([](const QString& text, MessageButtons) {
        std::cout << "MESSAGE: " << text.toStdString() << std::endl;
        return MessageAnswer::Ok;
    });
    ScriptedDialogs dialogs;
    MemoryTextHolder holder;
    CVorliskDoc doc;
    doc.SetView(&holder);
    doc.SetFileDialogs(&dialogs);

    if (mode == "loop") {
        doc.SetPathName(target);
        std::uint64_t gen = std::strtoull(argv[3], nullptr, 10);
        std::cout << "ready" << std::endl;
        for (;; ++gen) {
            holder.SetText(fault::GenerationBytes(gen));
            doc.SetModifiedFlag(true);
            if (!doc.DoFileSave().Ok())
                return 4;
        }
    }

    if (mode == "open") {
        if (doc.OnOpenDocument(target).Ok())
            std::cout << "OPENED " << holder.Str().size() << std::endl;
        else
            std::cout << "NOT-OPENED" << std::endl;
        return 0;
    }
    if (mode == "new") {
        if (::chdir(target.c_str()) != 0)
            return 2;
        doc.OnNewDocument();
        std::cout << "NEW " << holder.Str().size() << std::endl;
        return 0;
    }

    if (mode != "save" && mode != "saveas")
        return 2;
    holder.SetText(ReadAll(argv[3]));
    doc.SetModifiedFlag(true);
    if (mode == "saveas")
        dialogs.answer = target;
    const auto save = [&] {
        if (mode == "save") {
            doc.SetPathName(target);
            return doc.DoFileSave().Ok();
        }
        return doc.DoSaveAs().Ok();
    };
    if (save())
        return 0;
    std::cout << "FAILED" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    ::unsetenv("VORLISK_FAULT_CALL");
    const bool retried = doc.IsModified() && save();
    std::cout << "RETRY: " << (retried ? "ok" : "failed") << std::endl;
    return 3;
}
