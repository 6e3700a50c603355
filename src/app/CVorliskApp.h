// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The application object: start-up (settings, the one document, frame and
// view, the command line), the application's commands, and the settings
// written back at the end.

#include "app/CommandLine.h"
#include "app/RecentFileList.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CVorliskDoc;
class DataRecoveryHandler;
class CVorliskView;
class FileDialogs;
class LogPrinter;
class SendMail;
class SingleDocTemplate;
class QCloseEvent;
class QSessionManager;
struct PrintSource;

class CVorliskApp : public QObject {
    Q_OBJECT
public:
    CVorliskApp();
    ~CVorliskApp() override;

    // Name, version and window icon of the running program; once, right after
    // the QApplication is made.
    static void SetUpApplication();

    // Start-up; false means the program ends without running its event loop.
    bool InitInstance(const std::vector<std::string>& args);
    // Writes the settings back (not after Unregister). Returns the exit code.
    int ExitInstance();

    // The exit code when start-up ended on purpose (printing, unregistering)
    // rather than by failure.
    int StartupExitCode() const { return m_startupExitCode; }

    CMainFrame* MainFrame() const { return m_frame.get(); }
    CVorliskView* View() const { return m_view; }
    CVorliskDoc* Document() const { return m_doc.get(); }
    const RecentFileList& RecentFiles() const { return m_recentFiles; }
    int PreviewPages() const { return m_previewPages; }
    LogPrinter& Printer() const { return *m_printer; }
    SendMail& Mail() const { return *m_mail; }
    DataRecoveryHandler& Recovery() const { return *m_recovery; }

    // Replace the file dialogs (tests).
    void SetFileDialogs(FileDialogs* dialogs);

    // The desktop session ends (logging out, shutting down): a modified log
    // gets the save prompt, when `mayAsk` says the session allows questions.
    // False cancels the end of the session (Cancel, or a save that did not
    // happen). Once it has answered, closing the window as the session ends
    // does not ask again.
    bool CommitData(const std::function<bool()>& mayAsk);
    // How the session starts the program again: with the log's file, if it has one.
    QStringList RestartCommand() const;

    // The application's commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileRecent(int index);
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    void OnFileSendMail();
    void OnAppAbout();
    void OnAppExit();

    // The program's window became active again: a log whose file another
    // program changed may be reloaded.
    void OnApplicationActivated();

private:
    void CreateDocumentFrameView();
    void ConnectCommands();
    void UpdateEditCommands();
    void UpdateRecentFileMenu();
    bool ProcessShellCommand(const CommandLineInfo& info);
    bool OpenAtStartup(const std::string& path);
    bool OpenFile(const std::string& path);
    void OnCloseRequested(QCloseEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    PrintSource CurrentPrintSource() const;

    // In the order of their lifetimes: each member may refer to those above
    // it, and goes before them. The frame owns the view; the document, the
    // template and the printer refer to both, and the recovery handler to
    // the template and its document (its writing thread ends with it).
    std::unique_ptr<CMainFrame> m_frame;
    CVorliskView* m_view = nullptr;
    std::unique_ptr<CVorliskDoc> m_doc;
    std::unique_ptr<SingleDocTemplate> m_template;
    std::unique_ptr<LogPrinter> m_printer;
    std::unique_ptr<SendMail> m_mail;
    std::unique_ptr<DataRecoveryHandler> m_recovery;
    FileDialogs* m_dialogs = nullptr;
    RecentFileList m_recentFiles;
    int m_previewPages = 0;
    bool m_unregistered = false;
    bool m_sessionAnswered = false;    // the save prompt of a session's end was answered
    bool m_closingForSession = false;  // the session's end closes the window now
    bool m_closeAccepted = false;      // the window closed with the save prompt answered
    int m_startupExitCode = 1;
};
