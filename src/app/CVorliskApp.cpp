// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CVorliskApp.h"

#include "document/CVorliskDoc.h"
#include "files/FileIdentity.h"
#include "frame/CMainFrame.h"
#include "framework/CommandIds.h"
#include "framework/DataRecoveryHandler.h"
#include "framework/FileDialogs.h"
#include "framework/MessageBox.h"
#include "framework/ProfileSettings.h"
#include "framework/SendMail.h"
#include "framework/SingleDocTemplate.h"
#include "log/LogSize.h"
#include "view/CAboutDlg.h"
#include "view/CVorliskView.h"
#include "view/LogPrinter.h"
#include "view/ProgramIcon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSessionManager>
#include <QStringList>
#include <QTimer>

namespace {
const QString kUnregistered =
    QStringLiteral("System registry entries have been removed and the INI file (if any) was deleted.");
} // namespace

CVorliskApp::CVorliskApp() = default;

void CVorliskApp::SetUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Vorlisk"));
    QApplication::setApplicationVersion(QStringLiteral(VORLISK_VERSION));
    // Lets the desktop (Wayland in particular) tie the window to its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vorlisk.Vorlisk"));
    // The window icon comes from the small renderings only (decoding every
    // size, or loading the SVG icon engine, costs a good part of start-up), and
    // only once the event loop runs, so it never delays the first paint.
    QTimer::singleShot(0, qApp, [] { QApplication::setWindowIcon(VorliskIcon(64)); });
}

CVorliskApp::~CVorliskApp() = default;

void CVorliskApp::SetFileDialogs(FileDialogs* dialogs)
{
    m_dialogs = dialogs;
    if (m_doc)
        m_doc->SetFileDialogs(dialogs);
}

bool CVorliskApp::InitInstance(const std::vector<std::string>& args)
{
    const ProfileValues profile = ProfileSettings::Load();
    m_recentFiles.SetEntries(profile.recentFiles);
    m_previewPages = profile.previewPages;

    const CommandLineInfo info = ParseCommandLine(args);
    if (info.m_nShellCommand == CommandLineInfo::ShellCommand::AppUnregister) {
        ProfileSettings::Remove();
        if (!info.m_bRunEmbedded)
            ShowMessageBox(kUnregistered);
        m_unregistered = true;
        m_startupExitCode = 0;
        return false;
    }
    if (info.m_nShellCommand == CommandLineInfo::ShellCommand::FileDDE) {
        // No conversation is offered: end quietly, without a window.
        m_startupExitCode = 0;
        return false;
    }

    CreateDocumentFrameView();
    if (!ProcessShellCommand(info))
        return false;
    m_frame->show();
    // What earlier runs left behind: unsaved changes to recover, and saves
    // that did not finish.
    m_recovery->OfferLeftovers();
    SendMail::RemoveOldCopies();
    return true;
}

int CVorliskApp::ExitInstance()
{
    // Closing the window asked about unsaved changes: they were saved, or
    // the operator chose to lose them.
    if (m_recovery && m_closeAccepted)
        m_recovery->EndOfRun();
    if (!m_unregistered)
        ProfileSettings::Save(m_recentFiles.Entries(), m_previewPages);
    return 0;
}

void CVorliskApp::CreateDocumentFrameView()
{
    m_frame = std::make_unique<CMainFrame>();
    m_view = new CVorliskView();
    m_frame->SetView(m_view);
    m_doc = std::make_unique<CVorliskDoc>();
    m_doc->SetView(m_view);
    m_doc->SetDialogParent(m_frame.get());
    m_doc->SetFileDialogs(m_dialogs);
    m_template = std::make_unique<SingleDocTemplate>(*m_doc, [this] { m_view->OnInitialUpdate(); });
    m_recovery = std::make_unique<DataRecoveryHandler>(*m_template);
    m_printer = std::make_unique<LogPrinter>(m_frame.get());
    m_mail = std::make_unique<SendMail>();
    m_frame->SetSendAvailable(SendMail::Available());
    m_frame->SetDocumentTitle(m_doc->GetTitle());
    ConnectCommands();
    UpdateRecentFileMenu();
    UpdateEditCommands();
    m_view->setFocus();
}

void CVorliskApp::ConnectCommands()
{
    const auto on = [this](int id, auto handler) {
        if (QAction* action = m_frame->Action(id))
            connect(action, &QAction::triggered, this, handler);
    };
    on(ID_FILE_NEW, [this] { OnFileNew(); });
    on(ID_FILE_OPEN, [this] { OnFileOpen(); });
    on(ID_FILE_SAVE, [this] { OnFileSave(); });
    on(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    on(ID_FILE_PRINT, [this] { OnFilePrint(); });
    on(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    on(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    on(ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
    on(ID_APP_ABOUT, [this] { OnAppAbout(); });
    on(ID_APP_EXIT, [this] { OnAppExit(); });
    on(ID_ADD_QSO, [this] { m_view->OnAddQso(); });
    on(ID_EDIT_UNDO, [this] { m_view->Undo(); });
    on(ID_EDIT_CUT, [this] { m_view->Cut(); });
    on(ID_EDIT_COPY, [this] { m_view->Copy(); });
    on(ID_EDIT_PASTE, [this] { m_view->Paste(); });

    connect(m_view, &CVorliskView::AddQsoKey, m_view, &CVorliskView::OnAddQso);
    connect(m_view, &CVorliskView::EditStateChanged, this, &CVorliskApp::UpdateEditCommands);
    connect(m_view, &CVorliskView::ModifiedByUser, m_doc.get(), [this] { m_doc->SetModifiedFlag(true); });
    connect(m_view, &CVorliskView::TextChanging, m_recovery.get(), &DataRecoveryHandler::OnTextChanging);
    connect(m_view, &CVorliskView::AppendedAtEnd, m_recovery.get(), &DataRecoveryHandler::OnAppendedAtEnd);
    connect(m_view, &CVorliskView::TextLimitReached, m_frame.get(), [this] {
        m_frame->ShowStatusText(QString::fromStdString(LogFullForTypingText()));
    });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CVorliskApp::UpdateEditCommands);
    connect(m_doc.get(), &CDocument::TitleChanged, m_frame.get(), &CMainFrame::SetDocumentTitle);
    connect(m_doc.get(), &CDocument::ModifiedChanged, m_view, [this](bool modified) {
        if (!modified)
            m_view->SetSavePoint();
    });
    connect(m_doc.get(), &CDocument::PathAddedToRecentFiles, this, [this](const std::string& path) {
        m_recentFiles.Add(path);
        UpdateRecentFileMenu();
    });
    connect(m_frame.get(), &CMainFrame::RecentFileChosen, this, &CVorliskApp::OnFileRecent);
    connect(m_frame.get(), &CMainFrame::CloseRequested, this, &CVorliskApp::OnCloseRequested);

    // The end of the desktop session asks as Exit does, and may be cancelled.
    // The toolkit's own restart command names a session to restore, which
    // this program has not; it is replaced whether or not the session ends.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        manager.setRestartCommand(RestartCommand());
        if (CommitData([&manager] { return manager.allowsInteraction(); }))
            manager.release();
        else
            manager.cancel(); // the interaction ends with the cancel
    });
    connect(qApp, &QGuiApplication::saveStateRequest, this,
            [this](QSessionManager& manager) { manager.setRestartCommand(RestartCommand()); });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            OnApplicationActivated();
    });
}

void CVorliskApp::OnApplicationActivated()
{
    // Not while a dialog is up: the Add QSO command, for one, holds the log
    // cut at its end marker and appends to it.
    if (!m_frame || !m_frame->isVisible() || QApplication::activeModalWidget())
        return;
    m_doc->OfferReloadIfChangedOnDisk();
}

void CVorliskApp::UpdateEditCommands()
{
    const bool selection = m_view->HasSelection();
    m_frame->Action(ID_EDIT_CUT)->setEnabled(selection);
    m_frame->Action(ID_EDIT_COPY)->setEnabled(selection);
    m_frame->Action(ID_EDIT_UNDO)->setEnabled(m_view->CanUndo());
    m_frame->Action(ID_EDIT_PASTE)->setEnabled(CVorliskView::CanPaste());
}

void CVorliskApp::UpdateRecentFileMenu()
{
    const std::string currentDir = CurrentDirectory();
    QStringList texts;
    int number = 1;
    for (const std::string& path : m_recentFiles.Entries())
        texts << PathText(RecentFileMenuText(number++, RecentFileDisplayName(path, currentDir)));
    m_frame->SetRecentFiles(texts);
}

bool CVorliskApp::ProcessShellCommand(const CommandLineInfo& info)
{
    using Command = CommandLineInfo::ShellCommand;
    switch (info.m_nShellCommand) {
    case Command::FileNew:
        return m_template->NewDocument();
    case Command::FileOpen:
        return OpenAtStartup(info.m_strFileName);
    case Command::FilePrint:
    case Command::FilePrintTo: {
        // Print and quit: the window stays hidden.
        if (info.m_strFileName.empty() || !OpenAtStartup(info.m_strFileName))
            return false;
        const bool printed = info.m_nShellCommand == Command::FilePrint
                                 ? m_printer->PrintDirect(CurrentPrintSource())
                                 : m_printer->PrintDirectTo(CurrentPrintSource(), QString::fromStdString(info.m_strPrinterName));
        m_startupExitCode = printed ? 0 : 1;
        return false;
    }
    default:
        return false;
    }
}

bool CVorliskApp::OpenAtStartup(const std::string& path)
{
    return m_template->OpenDocumentFile(path).Ok();
}

bool CVorliskApp::OpenFile(const std::string& path)
{
    const FileResult result = m_template->OpenDocumentFile(path);
    const bool alreadyOpen = result.status == FileResult::Status::AlreadyOpen;
    if (alreadyOpen) {
        m_frame->raise();
        m_frame->activateWindow();
    }
    UpdateRecentFileMenu();
    return result.Ok() || alreadyOpen;
}

void CVorliskApp::OnFileNew() { m_template->NewDocument(); }

void CVorliskApp::OnFileOpen()
{
    FileDialogs& dialogs = m_dialogs ? *m_dialogs : FileDialogs::System();
    const std::optional<std::string> path = dialogs.AskOpenPath(m_frame.get());
    if (!path)
        return;
    OpenFile(*path);
}

void CVorliskApp::OnFileSave() { m_doc->DoFileSave(); }

void CVorliskApp::OnFileSaveAs() { m_doc->DoSaveAs(); }

void CVorliskApp::OnFileRecent(int index)
{
    const auto& entries = m_recentFiles.Entries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return;
    const std::string path = entries[static_cast<std::size_t>(index)];
    if (!OpenFile(path)) {
        // Whatever kept it from opening (a file error, or Cancel at the save
        // prompt), the entry leaves the list.
        const auto& now = m_recentFiles.Entries();
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == path) {
                m_recentFiles.Remove(i);
                break;
            }
        }
        UpdateRecentFileMenu();
    }
}

PrintSource CVorliskApp::CurrentPrintSource() const
{
    return PrintSource{std::string(m_view->Text()), m_view->ViewFont(), m_doc->GetTitle()};
}

void CVorliskApp::OnFilePrint() { m_printer->Print(CurrentPrintSource()); }

void CVorliskApp::OnFilePrintPreview()
{
    int pages = m_previewPages == 2 ? 2 : 1;
    m_printer->Preview(CurrentPrintSource(), pages);
    m_previewPages = pages;
}

void CVorliskApp::OnFilePrintSetup() { m_printer->PrintSetup(); }

void CVorliskApp::OnFileSendMail() { m_mail->Send(*m_doc); }

void CVorliskApp::OnAppAbout()
{
    CAboutDlg about(m_frame.get());
    about.DoModal();
}

void CVorliskApp::OnAppExit() { m_frame->close(); }

void CVorliskApp::OnCloseRequested(QCloseEvent* event)
{
    // As the session ends, its save prompt has been answered already.
    if (m_closingForSession || m_doc->SaveModified())
        m_closeAccepted = true;
    else
        event->ignore();
}

bool CVorliskApp::CommitData(const std::function<bool()>& mayAsk)
{
    m_sessionAnswered = false;
    if (m_doc->IsModified()) {
        // Without leave to ask, nothing is decided: the log stays modified
        // and closing the window asks as usual.
        if (!mayAsk())
            return true;
        if (!m_doc->SaveModified())
            return false;
    }
    // The session ends next by asking the program to quit, which closes the
    // window; that close must not ask again. Should the session go on after
    // all (another program cancelled it), Exit and the close box ask as ever.
    m_sessionAnswered = true;
    qApp->installEventFilter(this);
    return true;
}

bool CVorliskApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit && m_sessionAnswered) {
        m_closingForSession = true;
        // Still running after the quit was handled: the window stayed open.
        QTimer::singleShot(0, this, [this] { m_closingForSession = false; });
    }
    return QObject::eventFilter(watched, event);
}

QStringList CVorliskApp::RestartCommand() const
{
    QStringList command{QCoreApplication::applicationFilePath()};
    // The log's file, when the session can carry its name unchanged.
    const std::string& path = m_doc->GetPathName();
    const QString text = PathText(path);
    const QByteArray back = text.toUtf8();
    if (!path.empty() && std::string_view(back.constData(), static_cast<std::size_t>(back.size())) == path)
        command << QStringLiteral("--") << text;
    return command;
}
