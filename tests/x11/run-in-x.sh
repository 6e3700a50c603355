#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Vorlisk developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs one real-window scenario: a virtual X server (xvfb-run -a, so several
# can run at once), the openbox window manager, and real X key events from
# xdotool. The scenario script gets $PROGRAM, a fresh working folder $WORK
# (its current folder) and the helpers of x11-helpers.sh.
#
# The server is started with -noreset: by default it resets whenever its
# last client leaves, and the window manager, connecting just as the probe
# below disconnected, was refused now and then ("Failed to open the
# display"), leaving the scenario without a window manager. And with -nopn:
# it must own every socket of its display number, the abstract one
# included, or give the number up (xvfb-run then takes the next); an X
# server under another file system root (a chroot) does not see our lock
# files, and had it shared our abstract socket our clients would have
# reached it.
#
# Usage: run-in-x.sh SCENARIO PROGRAM
# Exits 77 (skipped) when a tool is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scenario=$here/$1
program=$(realpath "$2")
for tool in xvfb-run openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool not found: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PROGRAM=$program WORK=$work HELPERS=$here/x11-helpers.sh
# Settings, recovery files and mail copies stay in the test's own folder.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_STATE_HOME=$work/state
mkdir -m 700 -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_STATE_HOME"
unset QT_QPA_PLATFORM SESSION_MANAGER
cd "$work"
timeout ${VORLISK_X11_TIMEOUT:-120} xvfb-run -a -s "-screen 0 1024x768x24 -nopn -noreset" bash -c '
    openbox >/dev/null 2>&1 &
    wm=$!
    # The window manager is up once it has claimed the root window.
    for _ in $(seq 300); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    status=0
    bash "$0" || status=$?
    kill $wm 2>/dev/null
    exit $status
' "$scenario"
