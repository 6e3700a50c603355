# SPDX-FileCopyrightText: 2026 The Vorlisk developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Alt++ and Alt+- in the QSO dialog, pressed twenty times each with no wait
# between the presses, and letters typed in between: every press steps the
# time once and every letter reaches the received call. The next contact is
# typed at once after the Enter that adds the first: none of its keys is lost.
set -eu
. "$HELPERS"
printf 'START-OF-LOG: 3.0\r\n' > fast.log
start_program fast.log
xdotool key F9
wait_for_window QSO >/dev/null
plus=(); minus=()
for _ in $(seq 20); do plus+=(alt+plus); minus+=(alt+minus); done
xdotool key --delay 0 "${plus[@]}"
xdotool type --delay 0 ok
xdotool key --delay 0 "${plus[@]}"
xdotool type --delay 0 1ab
xdotool key --delay 0 "${minus[@]}" alt+minus alt+minus alt+minus alt+minus alt+minus
# Add, the next contact at once, Add, Close, and once the main window has
# the focus again, Save.
xdotool key --delay 0 Return
xdotool type --delay 0 sp2xyz
xdotool key Return Escape
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^QSO$' >/dev/null 2>&1 || break
    sleep 0.1
done
activate "$MAIN"
xdotool key ctrl+s
wait_for_file_text fast.log END-OF-LOG: || fail "the log was not saved"
stop_program
lines=$(grep '^QSO:' fast.log | tr -d '\r') || fail "no contact line: $(cat fast.log)"
expected='QSO:  ????  ?? 2004-04-10 2215                   001    OK1AB                    0
QSO:  ????  ?? 2004-04-10 2215                   002    SP2XYZ                   0'
[ "$lines" = "$expected" ] || fail "expected [$expected], got [$lines]"
echo "ok: $(echo "$lines" | tr '\n' '|')"
