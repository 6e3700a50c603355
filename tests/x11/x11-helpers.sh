# SPDX-FileCopyrightText: 2026 The Vorlisk developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Helpers for the real-window scenarios; sourced inside the virtual X server.

fail() { echo "FAIL: $*" >&2; exit 1; }

# start_program ARGS...: starts the program, waits for its main window and
# gives it the focus. $APP is its process id.
start_program() {
    "$PROGRAM" "$@" >"$WORK/program.out" 2>&1 &
    APP=$!
    MAIN=$(xdotool search --sync --onlyvisible --name ' - Vorlisk$' | head -1)
    activate "$MAIN"
}

# activate WINDOW: gives the window the focus and waits (up to 30 s on a
# busy machine) until it has it.
activate() {
    for _ in $(seq 150); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        xdotool windowactivate "$1" >/dev/null 2>&1 || true
        sleep 0.2
    done
    fail "window $1 did not get the focus"
}

# wait_for_window TITLE: prints the id of the visible window of that exact
# title; fails when none comes within 20 s.
wait_for_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    fail "no window \"$1\""
}

# wait_for_file_text FILE TEXT: waits up to 20 s for FILE to hold TEXT.
wait_for_file_text() {
    for _ in $(seq 200); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# close_main_window: closes the main window as its close box does and waits
# for the program to end. Fails (status 1) when a message box asks something.
close_main_window() {
    for _ in 1 2 3; do
        activate "$MAIN"
        xdotool key alt+F4
        for _ in $(seq 50); do
            kill -0 "$APP" 2>/dev/null || return 0
            xdotool search --onlyvisible --name '^Vorlisk$' >/dev/null 2>&1 && return 1
            sleep 0.1
        done
    done
    fail "the program did not end"
}

stop_program() {
    kill "$APP" 2>/dev/null || true
    wait "$APP" 2>/dev/null || true
}
