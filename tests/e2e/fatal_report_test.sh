#!/usr/bin/env bash
# After a fatal report the terminal is restored and the report's message line is repeated on standard
# error, so that it stays in the scrollback. A QUIZ.DAT that is a directory makes the first action that
# opens the question file fail; until that action exists (the menu comes straight back) there is nothing
# to see here.
source "$(dirname "$0")/lib.sh"

mkdir "$WORK/QUIZ.DAT"
start 80 25
wait_for "QUIZ FILE MAINTENANCE"
keys N
wait_for "USE ARROW KEYS"
keys Enter
for _ in $(seq 1 40); do
    pane | grep -q "Hit any key to return to system" && break
    sleep 0.05
done
if ! pane | grep -q "Hit any key to return to system"; then
    keys F10
    expect_status 0
    echo "SKIP: appending does not open the question file yet"
    exit 0
fi
report=$(pane | grep " in module MARVENT  at address ")
keys x
expect_status 1
expect_restored
[ "$(cat "$WORK/stderr")" = "$report" ] || fail "standard error: [$(cat "$WORK/stderr")], want [$report]"
echo PASS
