// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BenchProgram.h"

#include "BenchSupport.h"

#include "frame/CMainFrame.h"
#include "framework/MessageBox.h"
#include "view/CVorliskView.h"

#include <QFile>
#include <QFontDatabase>

#include <stdexcept>

namespace bench {

// `m_plain` has the plain window as its Qt parent, which owns it. The message handler and the
// scripted dialogs are set before InitInstance, so boxes shown during start-up are caught.
BenchProgram::BenchProgram() : m_plain(new QPlainTextEdit(&m_plainWindow))
{
    // Boxes with only OK are recorded as problems. Every other box is answered No.
    SetMessageHandler([this](const QString& text, MessageButtons buttons) {
        if (buttons == MessageButtons::Ok) {
            m_problems.push_back(text.toStdString());
            return MessageAnswer::Ok;
        }
        return MessageAnswer::No; // the save prompt: the benchmark's logs stay as they are
    });
    m_app.SetFileDialogs(&m_dialogs);
    if (!m_app.InitInstance({}))
        throw std::runtime_error("the program did not start");
    m_app.MainFrame()->resize(kWindowWidth, kWindowHeight);

    m_plain->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_plain->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_plainWindow.setCentralWidget(m_plain);
    m_plainWindow.resize(kWindowWidth, kWindowHeight);
    m_plainWindow.show();
    // Handles the events that showing the windows queued, so the first measure does not pay for
    // them.
    Settle();
}

// Removes the handler, because its lambda captures `this`.
BenchProgram::~BenchProgram() { SetMessageHandler(nullptr); }

CVorliskView& BenchProgram::View() { return *m_app.View(); }

void BenchProgram::New() { m_app.OnFileNew(); }

// The scripted dialog hands back `path` when File > Open asks for one. `m_problems` is never
// cleared, so after one problem every later Open throws.
void BenchProgram::Open(const std::string& path)
{
    m_dialogs.next = path;
    m_app.OnFileOpen();
    ThrowIfProblems();
}

void BenchProgram::ThrowIfProblems() const
{
    if (!m_problems.empty())
        throw std::runtime_error("the program reported: " + m_problems.front());
}

void BenchProgram::OpenInPlain(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    // Reads the whole file at once and decodes it as UTF-8.
    m_plain->setPlainText(QString::fromUtf8(file.readAll()));
}

} // namespace bench
