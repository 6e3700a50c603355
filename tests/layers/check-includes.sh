#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vorlisk developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Every include points down the layers (or stays in its folder):
#
#   app                          start-up, wiring, commands
#   frame | view | document | qso   the windows and the log document
#   framework                    document/view services; knows nothing of logs
#   log                          Qt-free log rules (with qso's and app's rules)
#   text | files                 bytes as text; reading and writing files
#
# Usage: check-includes.sh SRC_FOLDER. Prints each include that points
# elsewhere and fails when there is one.
set -eu
src=${1:?usage: check-includes.sh SRC_FOLDER}

# The folders each folder may include from, besides itself.
declare -A allowed=(
  [files]=""
  [text]=""
  [log]="text files"
  [framework]="text files"
  [document]="framework log text files"
  [qso]="framework log text files"
  [view]="qso framework log text files"   # the view's Add QSO key opens the entry dialog
  [frame]="framework text files"
  [app]="frame view document qso framework log text files"
)

bad=0
for file in "$src"/*/*.h "$src"/*/*.cpp; do
  folder=$(basename "$(dirname "$file")")
  [ "${allowed[$folder]+set}" ] || continue
  while IFS= read -r line; do
    target=${line#*\"}
    target=${target%%/*}
    [ "$target" = "$folder" ] && continue
    case " ${allowed[$folder]} " in
      *" $target "*) ;;
      *) echo "${file#"$src"/}: $line points to $target"; bad=1 ;;
    esac
  done < <(grep -E '^#include "[a-z]+/' "$file" || true)
done
exit $bad
