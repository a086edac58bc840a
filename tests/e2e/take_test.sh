#!/usr/bin/env bash
# marvent take in a real terminal: the small-terminal notice (a key typed under it reaches nothing), a
# whole sitting with the score shown, its line in RESULTS.CSV; F10 leaving at once with nothing handed in,
# under the notice too; the terminal restored each time.
source "$(dirname "$0")/lib.sh"

two_questions "$WORK/QUIZ.DAT"
[ "$(stat -c %s "$WORK/QUIZ.DAT")" = 2560 ] || fail "the question file is $(stat -c %s "$WORK/QUIZ.DAT") bytes"

# The pane runs the command through this, in the pane's directory.
REAL=$BIN
BIN="$WORK/take.sh"
printf '#!/bin/sh\nexec "%s" take --show-score\n' "$REAL" >"$BIN"
chmod +x "$BIN"

start 70 20
wait_for "Make the window at least 80x25, or press F10 to leave"
keys X  # no letter goes into the name unseen
sleep 0.2
tm resize-window -x 80 -y 25
wait_for "TYPE YOUR NAME AND PRESS ENTER"
keys A n n
keys -l " Łu"  # a letter that code page 437 lacks: kept as typed, its fold shown below the field
wait_for "(Ann Lu)"
keys Enter
wait_for "QUESTION 1 OF 2"
keys b
wait_for "QUESTION 2 OF 2"
keys Left
wait_for "YOUR ANSWER SO FAR: B"
keys Right a
wait_for "HAND IN THE TEST? (Y/N)"
pane | grep -q "1 B    2 A" || fail "the overview"
keys y
wait_for "1 OF 2 RIGHT"
keys Enter
expect_status 0
expect_restored
grep -qE '^finished,student,version,right,questions,1,2'$'\r''$' "$WORK/RESULTS.CSV" || fail "the header"
grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}[+-][0-9]{2}:[0-9]{2},Ann Łu,0,1,2,B,A'$'\r''$' "$WORK/RESULTS.CSV" ||
    fail "the line: $(cat "$WORK/RESULTS.CSV")"

tm kill-server
rm -f "$WORK/status" "$WORK/stty.after"
cp "$WORK/RESULTS.CSV" "$WORK/before.csv"
start 80 25
wait_for "TYPE YOUR NAME AND PRESS ENTER"
keys B o Enter
wait_for "QUESTION 1 OF 2"
keys F10
expect_status 1
expect_restored
cmp -s "$WORK/RESULTS.CSV" "$WORK/before.csv" || fail "F10 wrote to RESULTS.CSV"
grep -q "nothing was handed in" "$WORK/stderr" || fail "stderr: $(cat "$WORK/stderr")"

# F10 under the notice: the sitting ends at once.
tm kill-server
rm -f "$WORK/status" "$WORK/stty.after"
start 80 25
wait_for "TYPE YOUR NAME AND PRESS ENTER"
keys C y Enter b
wait_for "QUESTION 2 OF 2"
tm resize-window -x 70 -y 24
wait_for "This one is 70x24."
keys F10
expect_status 1
expect_restored
cmp -s "$WORK/RESULTS.CSV" "$WORK/before.csv" || fail "F10 under the notice wrote to RESULTS.CSV"
echo PASS
