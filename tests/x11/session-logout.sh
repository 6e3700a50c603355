# SPDX-FileCopyrightText: 2026 The Vorlisk developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Logging out with a modified log, under a real X session manager: the save
# prompt comes as with Exit; Cancel cancels the logout and the program goes
# on; No lets the logout go on and the program ends without a second
# question, leaving the file as it was. The session is told how to start the
# program again with its log.
set -eu
. "$HELPERS"
tool=${VORLISK_SESSION_TOOL:-}
[ -x "$tool" ] || { echo "no test session manager: skipped"; exit 77; }
export ICEAUTHORITY=$WORK/ICEauthority
printf 'START-OF-LOG: 3.0\r\n' > sess.log
cp sess.log sess.orig

"$tool" "$PROGRAM" "$WORK/sess.log" > sm.out 2>&1 &
SM=$!
MAIN=$(xdotool search --sync --onlyvisible --name '^sess.log - Vorlisk$' | head -1)
APP=$(pgrep -n -f -- "$PROGRAM $WORK/sess.log")
activate "$MAIN"
for _ in $(seq 100); do grep -q registered sm.out && break; sleep 0.1; done
grep -q registered sm.out || fail "the program did not join the session: $(cat sm.out)"
xdotool type --delay 0 CALLSIGN
# The keys have reached the program once it keeps a recovery copy of the
# changed log; a logout before that would find nothing to ask about.
for _ in $(seq 100); do ls "$XDG_STATE_HOME"/vorlisk/*.recovery >/dev/null 2>&1 && break; sleep 0.1; done
ls "$XDG_STATE_HOME"/vorlisk/*.recovery >/dev/null 2>&1 || fail "the typed keys left no recovery copy"

# Log out, and Cancel at the prompt.
kill -USR1 $SM
PROMPT=$(wait_for_window Vorlisk)
xdotool windowactivate --sync "$PROMPT" key Escape
wait_for_file_text sm.out shutdown-cancelled || fail "the logout was not cancelled: $(cat sm.out)"
kill -0 "$APP" || fail "the program ended although the logout was cancelled"
grep -q 'interact-done cancel=1' sm.out || fail "no cancel from the prompt: $(cat sm.out)"
grep -q -- '-session' sm.out && fail "a restart command with -session: $(cat sm.out)"

# Log out again, and No: the program ends without asking again.
kill -USR1 $SM
for _ in $(seq 100); do [ "$(grep -c interact-request sm.out)" -ge 2 ] && break; sleep 0.1; done
PROMPT=$(wait_for_window Vorlisk)
xdotool windowactivate --sync "$PROMPT" key alt+n
wait_for_file_text sm.out 'exited 0' || fail "the program did not end: $(cat sm.out)"
cmp -s sess.log sess.orig || fail "the log file changed"
grep -q "restart-command $PROGRAM|--|$WORK/sess.log" sm.out || fail "restart command: $(cat sm.out)"
kill $SM 2>/dev/null || true
echo "ok: $(tr '\n' ' ' < sm.out)"
