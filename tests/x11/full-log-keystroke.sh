# SPDX-FileCopyrightText: 2026 The Vorlisk developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A log at its size limit: letters, Enter and Tab typed at its end are
# refused, the log stays unmodified, and closing the window ends the program
# without asking to save.
set -eu
. "$HELPERS"
# 1,048,562 bytes: the most a log without END-OF-LOG: can hold while typing.
yes "$(printf '%078d' 0 | tr 0 a)"$'\r' | head -c 1048562 > full.log
cp full.log full.orig
start_program full.log
xdotool key ctrl+End
xdotool type --delay 0 xyz
xdotool key --delay 0 Return Tab
close_main_window || fail "closing asked to save an unchanged log"
cmp -s full.log full.orig || fail "the log file changed"
echo "ok: refused keys left the log unmodified"
