#!/usr/bin/env bash
# take --sitting --kiosk in a real terminal: Ctrl+C, SIGINT, SIGQUIT and SIGTSTP leave it running at the
# name screen, F10 during a sitting brings the next name screen, a wrong teacher's code does not end it,
# and the right one does, with the terminal restored.
source "$(dirname "$0")/lib.sh"

two_questions "$WORK/QUIZ.DAT"
printf 'open sesame\nopen sesame\n' | "$BIN" sitting "$WORK/S" -f "$WORK/QUIZ.DAT" --kiosk-code 2>/dev/null ||
    fail "sitting: status $?"

REAL=$BIN
BIN="$WORK/kiosk.sh"
printf '#!/bin/sh\nexec "%s" take --sitting "%s" --kiosk\n' "$REAL" "$WORK/S" >"$BIN"
chmod +x "$BIN"

running() {
    local pid state
    pid=$(program_pid)
    kill -0 "$pid" 2>/dev/null || fail "the kiosk ended: $1"
    state=$(awk '{print $3}' "/proc/$pid/stat")
    [ "$state" != T ] || fail "the kiosk was stopped: $1"
}

start 80 25
wait_for "TYPE YOUR NAME AND PRESS ENTER"
keys C-c
sleep 0.3
running "Ctrl+C"
for signal in INT QUIT TSTP; do
    kill -s "$signal" "$(program_pid)"
    sleep 0.3
    running "SIG$signal"
done
pane | grep -qF "TYPE YOUR NAME AND PRESS ENTER" || fail "not at the name screen after the signals"

keys A n n Enter
wait_for "QUESTION 1 OF 2"
keys F10
wait_for "TYPE YOUR NAME AND PRESS ENTER"
running "F10 in a sitting"

keys F10
wait_for "TEACHER'S CODE:"
keys -l "open says me"
keys Enter
wait_for "THAT IS NOT THE TEACHER'S CODE"
running "a wrong code"
keys -l "open sesame"
keys Enter
expect_status 0
expect_restored
[ -z "$(ls -A "$WORK/S/answers")" ] || fail "a hand-in from a sitting left with F10"
echo PASS
