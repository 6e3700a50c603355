// SPDX-FileCopyrightText: 2026 The Vorlisk developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A small X session manager (XSMP, through libSM) for the real-window tests:
// it starts one program as its client and, each time it gets SIGUSR1, asks
// that client to save itself for a shutdown (logging out), allowing it to
// interact. It grants interaction when asked, ends the session (Die) when the
// client lets it, or cancels the shutdown when the client asks to. Everything
// it sees goes to standard output, one line each:
//   registered, save-yourself, interact-request, interact-done cancel=N,
//   save-yourself-done success=N, die, shutdown-cancelled,
//   restart-command ARG|ARG|..., closed, exited N
//
// Usage: vorlisk_test_session_manager PROGRAM [ARGS...]
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Set only by the SIGUSR1 handler and cleared by the main loop, so the handler never calls into
// libSM; volatile sig_atomic_t keeps that handoff valid from a signal handler.
volatile std::sig_atomic_t g_saveRequested = 0;
// Set in NewClient when the client opens the SM protocol, and cleared with g_clientIce on close or
// I/O error, after which a SIGUSR1 sends nothing.
SmsConn g_client = nullptr;
// Set only once the ICE connection is accepted; while null the main loop polls only the listeners.
IceConn g_clientIce = nullptr;
// Carries the client's answer from InteractDone to SaveYourselfDone, where it is reset so the next
// shutdown ends in Die unless cancelled again.
bool g_cancelRequested = false;

// Flushes after each line so a test reading through a pipe sees every event as it happens, not
// when the buffer fills.
void Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
    std::fflush(stdout);
}

Status RegisterClient(SmsConn conn, SmPointer, char* previousId)
{
    char* id = SmsGenerateClientID(conn);
    // When libSM cannot generate an ID, a fixed one is sent so registration still completes; both
    // strings are freed here because the callback receives ownership of them.
    SmsRegisterClientReply(conn, id ? id : const_cast<char*>("1vorlisktest000000000000000001"));
    if (id)
        std::free(id);
    if (previousId)
        std::free(previousId);
    Say("registered");
    return 1;
}

void InteractRequest(SmsConn conn, SmPointer, int)
{
    // Any interaction request is granted at once, whatever dialog type is asked for.
    Say("interact-request");
    SmsInteract(conn);
}

void InteractDone(SmsConn, SmPointer, Bool cancelShutdown)
{
    Say("interact-done cancel=%d", cancelShutdown ? 1 : 0);
    g_cancelRequested = cancelShutdown;
}

// Save requests started by the client are ignored: only SIGUSR1 starts a save.
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

void SaveYourselfPhase2Request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }

// Picks the end of the shutdown: cancel if the client asked for it during interaction, otherwise
// tell it to die, whatever the success flag says.
void SaveYourselfDone(SmsConn conn, SmPointer, Bool success)
{
    Say("save-yourself-done success=%d", success ? 1 : 0);
    if (g_cancelRequested) {
        g_cancelRequested = false;
        SmsShutdownCancelled(conn);
        Say("shutdown-cancelled");
    } else {
        SmsDie(conn);
        Say("die");
    }
}

void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    // Clearing the handles afterwards stops the main loop from polling or saving on the cleaned-up
    // connection.
    SmsCleanUp(conn);
    g_client = nullptr;
    g_clientIce = nullptr;
    Say("closed");
}

// Only the restart command is printed, its values joined by '|', for example "restart-command
// prog|--arg"; every property and the array are freed because the callback owns them.
void SetProperties(SmsConn, SmPointer, int count, SmProp** properties)
{
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(properties[i]->name, SmRestartCommand) == 0) {
            std::string line = "restart-command ";
            for (int v = 0; v < properties[i]->num_vals; ++v) {
                if (v > 0)
                    line += '|';
                line.append(static_cast<const char*>(properties[i]->vals[v].value),
                            static_cast<std::size_t>(properties[i]->vals[v].length));
            }
            Say("%s", line.c_str());
        }
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// Reports no properties, so a client asking for them gets an empty reply.
void GetProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

Status NewClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**)
{
    // All ten callbacks are enabled; the mask must match the callbacks filled in below.
    g_client = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

// Accepts every host, both for the SM protocol and for the ICE listeners below.
Bool AnyHost(char*) { return True; }

// Replaces ICE's default I/O error handler so a client that drops does not end this process; the
// main loop notices the failure from IceProcessMessages instead.
void IgnoreIoError(IceConn) {}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    std::signal(SIGUSR1, [](int) { g_saveRequested = 1; });
    IceSetIOErrorHandler(IgnoreIoError);

    char error[256] = {};
    if (!SmsInitialize(const_cast<char*>("vorlisk-test"), const_cast<char*>("1.0"), NewClient, nullptr, AnyHost,
                       sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int listenerCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenerCount, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenerCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], AnyHost);
    char* networkIds = IceComposeNetworkIdList(listenerCount, listeners);
    // Set before the fork so the child inherits the listeners' addresses and connects back to this
    // manager.
    setenv("SESSION_MANAGER", networkIds, 1);
    std::free(networkIds);

    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        // _exit skips the parent's atexit handlers and buffers; a failed exec shows up as "exited
        // 127".
        _exit(127);
    }

    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            // A signal death is reported as 128 plus the signal number, for example SIGTERM (15)
            // gives 143; the manager itself still returns 0.
            Say("exited %d", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            return 0;
        }
        if (g_saveRequested) {
            g_saveRequested = 0;
            if (g_client) {
                // Asks for a shutdown save of both local and global state, allowing any
                // interaction, not fast.
                SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleAny, False);
                Say("save-yourself");
            }
        }
        // Rebuilt every pass because the client connection can appear or go away; when present,
        // the client's descriptor is the last entry.
        std::vector<pollfd> fds;
        for (int i = 0; i < listenerCount; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        if (g_clientIce)
            fds.push_back({IceConnectionNumber(g_clientIce), POLLIN, 0});
        // The 100 ms timeout bounds how long a SIGUSR1 waits before its save is sent and how late
        // the child's exit is noticed.
        if (poll(fds.data(), fds.size(), 100) <= 0)
            continue;
        for (int i = 0; i < listenerCount; ++i) {
            if (!(fds[static_cast<std::size_t>(i)].revents & POLLIN))
                continue;
            IceAcceptStatus accepted;
            IceConn conn = IceAcceptConnection(listeners[i], &accepted);
            if (!conn)
                continue;
            IceConnectStatus connected;
            // Blocks on this one connection until the ICE setup either succeeds or fails.
            while ((connected = IceConnectionStatus(conn)) == IceConnectPending)
                IceProcessMessages(conn, nullptr, nullptr);
            if (connected == IceConnectAccepted)
                g_clientIce = conn;
            else
                IceCloseConnection(conn);
        }
        // The descriptor check matters when the client was accepted in this same pass: then the
        // last entry is a listener, not the client. POLLHUP is included so a hang-up is processed
        // and surfaces as an I/O error.
        if (g_clientIce && fds.back().fd == IceConnectionNumber(g_clientIce) && (fds.back().revents & (POLLIN | POLLHUP))) {
            if (IceProcessMessages(g_clientIce, nullptr, nullptr) == IceProcessMessagesIOError) {
                IceCloseConnection(g_clientIce);
                g_clientIce = nullptr;
                g_client = nullptr;
            }
        }
    }
}
