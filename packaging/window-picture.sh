#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Vorlisk developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Draws the picture of the main window in docs/images (main-window.png),
# offscreen, with no display needed. Builds the small drawing program
# (target vorlisk_window_picture) in the build folder first.
#
# Usage: packaging/window-picture.sh [--dark] [OUTPUT]
#   --dark  a dark palette
#   OUTPUT  defaults to docs/images/main-window.png
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VORLISK_BUILD_DIR:-$root/build}
dark=()
if [ "${1:-}" = "--dark" ]; then dark=(--dark); shift; fi
out=${1:-$root/docs/images/main-window.png}

[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target vorlisk_window_picture
mkdir -p "$(dirname "$out")"
QT_QPA_PLATFORM=offscreen "$build/vorlisk_window_picture" "$out" "${dark[@]}"
echo "$out"
