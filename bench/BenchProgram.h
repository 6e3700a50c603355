// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program as the benchmark drives it: started as main() starts it, in a
// window of the benchmark's size, with File > Open told which file to take
// and every message box answered. Beside it, in a window of the same size,
// the floor: a QPlainTextEdit with the same fixed-pitch font and word wrap.

#include "app/CVorliskApp.h"
#include "framework/FileDialogs.h"

#include <QMainWindow>
#include <QPlainTextEdit>

#include <optional>
#include <string>
#include <vector>

class CVorliskView;

namespace bench {

inline constexpr int kWindowWidth = 800;
inline constexpr int kWindowHeight = 600;

class BenchProgram {
public:
    BenchProgram();
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    CVorliskApp& App() { return m_app; }
    CVorliskView& View();
    void New();
    // File > Open of `path`; throws when the log did not open.
    void Open(const std::string& path);
    // Throws when the program showed a message (the benchmark's logs never
    // give it a reason to).
    void ThrowIfProblems() const;

    QPlainTextEdit& Plain() { return *m_plain; }
    // The file's bytes as UTF-8 into the plain editor.
    void OpenInPlain(const std::string& path);

private:
    class ScriptedFileDialogs : public FileDialogs {
    public:
        std::optional<std::string> next;

    protected:
        std::optional<std::string> ChooseOpenPath(QWidget*) override { return next; }
        std::optional<std::string> ChooseSavePath(QWidget*, const std::string&) override { return next; }
    };

    std::vector<std::string> m_problems;
    ScriptedFileDialogs m_dialogs;
    CVorliskApp m_app;
    QMainWindow m_plainWindow;
    QPlainTextEdit* m_plain;
};

} // namespace bench
