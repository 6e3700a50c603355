#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorlisk developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Moves awkward bytes between two running copies of the program in a real X
# window (a virtual X server with a window manager, driven by xdotool), where
# the clipboard, the primary selection and drag and drop go through the X
# server as they do on a desktop:
#   1. Copy in one program, Paste in the other.
#   2. Select in one program, middle-click in the other.
#   3. Drag the selection to another place inside one program, then Undo.
#   4. Cut in one program and paste back in the same one.
#   5. Drag the selection from one program into the other (a move).
# After each step the logs are saved with Ctrl+S and compared byte for byte.
#
# Usage: bytes-between-programs.sh PROGRAM
# Exit 0 on success, 1 on a wrong byte, 77 (skipped) when the tools are missing.
set -u

if [ "${1:-}" != "--inside" ]; then
    program=$(realpath "${1:?usage: $0 PROGRAM}")
    for tool in xvfb-run xauth openbox xdotool import convert compare; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIPPED: $tool not found; the real-window test needs xvfb, xauth, openbox, xdotool and imagemagick" >&2
            exit 77
        fi
    done
    work=$(mktemp -d /tmp/vorlisk-window-XXXXXX)
    trap 'rm -rf "$work"' EXIT
    xvfb-run -a -s "-screen 0 1280x800x24 -nopn -noreset" env PROGRAM="$program" WORK="$work" "$0" --inside
    exit $?
fi

# --- inside the virtual X server -------------------------------------------

cd "$WORK" || exit 1
# Recovery files of the programs killed at the end stay in the test's folder.
export XDG_RUNTIME_DIR=$WORK/runtime XDG_STATE_HOME=$WORK/state
mkdir -p runtime state && chmod 700 runtime state
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT

fail() {
    echo "FAILED: $*" >&2
    import -window root "$WORK/failure.png" 2>/dev/null && cp "$WORK/failure.png" "$OLDPWD/window-failure.png" 2>/dev/null
    exit 1
}

# wait_until SECONDS COMMAND...: polls until the command succeeds.
wait_until() {
    local limit=$(( $1 * 10 )); shift
    for ((i = 0; i < limit; ++i)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# The logs. The piece that moves (lines 2 to 6 of a.log): a Latin-1 name, a
# NUL at the start of a line, an LF line end, a lone CR, bytes that are not
# UTF-8 and a CR LF.
printf 'START-OF-LOG: 3.0\r\n' > head
printf 'NAME: J\374rgen\r\n\000NUL line\nLF line\nlone CR\rbad \377\376\303(\r\n' > piece
printf 'END-OF-LOG:\r\n' > tail
cat head piece tail > a.log
printf 'B LOG\r\nEND-OF-LOG:\r\n' > b.log
cp a.log a.orig
cp b.log b.orig

openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
XDG_CONFIG_HOME=$WORK/config-a "$PROGRAM" a.log >/dev/null 2>&1 & pids+=($!)
XDG_CONFIG_HOME=$WORK/config-b "$PROGRAM" b.log >/dev/null 2>&1 & pids+=($!)
find_window() { timeout 30 xdotool search --sync --onlyvisible --name "^$1 - Vorlisk\$" | head -1; }
wa=$(find_window 'a\.log') || fail "window of a.log did not appear"
wb=$(find_window 'b\.log') || fail "window of b.log did not appear"
xdotool windowsize "$wa" 620 520 windowmove "$wa" 0 0
xdotool windowsize "$wb" 620 520 windowmove "$wb" 650 0
sleep 1

activate() { xdotool windowactivate --sync "$1"; sleep 0.4; }
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
save() { activate "$1"; keys ctrl+s; }
# expect FILE PARTS...: FILE becomes the concatenation of the parts.
expect() {
    local file=$1; shift
    cat "$@" > expected
    wait_until 20 cmp -s "$file" expected && return 0
    echo "--- $file is:" >&2; od -c "$file" >&2
    echo "--- expected:" >&2; od -c expected >&2
    fail "$file differs"
}
# Selects the piece (lines 2 to 6) of the program's log.
select_piece() { activate "$1"; keys ctrl+Home Down shift+Down shift+Down shift+Down shift+Down shift+Down; }
# A point in the empty part of a window's log view, below the last line.
empty_point() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + 200)) $((Y + HEIGHT - 80))"
}
# The middle of the selected piece on screen: where the screen changed when
# it was selected.
piece_point() {
    activate "$1"
    keys ctrl+Home
    import -window root before.png
    select_piece "$1"
    sleep 0.3
    import -window root after.png
    compare -metric AE before.png after.png -compose src -highlight-color white -lowlight-color black changed.png 2>/dev/null
    local box
    box=$(convert changed.png -trim -format '%w %h %X %Y' info:) || fail "no selection seen"
    read -r w h x y <<<"$box"
    echo "$((x + 20)) $((y + h / 2))"
}
drag() { # drag X1 Y1 X2 Y2
    xdotool mousemove "$1" "$2"; sleep 0.3
    xdotool mousedown 1; sleep 0.3
    for step in 5 15 30; do xdotool mousemove $(( $1 + step )) $(( $2 + step )); sleep 0.2; done
    xdotool mousemove "$3" "$4"; sleep 0.5
    xdotool mousemove $(( $3 + 2 )) "$4"; sleep 0.5
    xdotool mouseup 1; sleep 1
}

echo "1. Copy in one program, Paste in the other"
select_piece "$wa"
keys ctrl+c
activate "$wb"
keys ctrl+End ctrl+v
save "$wb"
expect b.log b.orig piece

echo "2. Select in one program, middle-click in the other"
select_piece "$wa"
read -r x y < <(empty_point "$wb")
xdotool mousemove "$x" "$y" click 2
sleep 0.5
save "$wb"
expect b.log b.orig piece piece

echo "3. Drag inside one program, then Undo"
read -r x1 y1 < <(piece_point "$wa")
read -r x2 y2 < <(empty_point "$wa")
drag "$x1" "$y1" "$x2" "$y2"
save "$wa"
expect a.log head tail piece
keys ctrl+z
save "$wa"
expect a.log a.orig

echo "4. Cut and paste back in one program"
select_piece "$wa"
keys ctrl+x ctrl+End ctrl+v
save "$wa"
expect a.log head tail piece
keys ctrl+z ctrl+z
save "$wa"
expect a.log a.orig

echo "5. Drag from one program into the other"
read -r x1 y1 < <(piece_point "$wa")
read -r x2 y2 < <(empty_point "$wb")
drag "$x1" "$y1" "$x2" "$y2"
save "$wa"
save "$wb"
expect b.log b.orig piece piece piece
expect a.log head tail

echo "All bytes moved exactly."
