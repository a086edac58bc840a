#!/usr/bin/env bash
# A pane smaller than 80x25 shows a notice until it is resized; the program goes on meanwhile, and its
# screen comes back as the program has it.
source "$(dirname "$0")/lib.sh"

start 60 20
wait_for "MARVENT needs a terminal"
wait_for "of at least 80x25."
wait_for "This one is 60x20."
tm resize-window -x 80 -y 25
wait_for "QUIZ FILE MAINTENANCE"
keys Y
wait_for "USE ARROW KEYS"

tm resize-window -x 79 -y 25
wait_for "This one is 79x25."
keys Down  # the program is not stopped by the notice
sleep 0.2
tm resize-window -x 80 -y 25
wait_for "USE ARROW KEYS"
tm capture-pane -p -e | sed -n 8p | grep -q $'\e\\[47m' || fail "the bar is not on REVIEW"
tm capture-pane -p -e | sed -n 6p | grep -q $'\e\\[47m' && fail "the bar is still on APPEND"

keys F10
expect_status 0
expect_restored
echo PASS
