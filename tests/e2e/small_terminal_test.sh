#!/usr/bin/env bash
# A pane smaller than 80x25 shows a notice until it is resized. While it is up no key reaches the hidden
# screen, except F10, which ends the program at once (inside a typed line too), and Ctrl+C, which acts as
# it does everywhere; the screen that comes back is the one that was there.
source "$(dirname "$0")/lib.sh"

reset_work() { tm kill-server 2>/dev/null || true; rm -f "$WORK"/status "$WORK"/pid "$WORK"/stty.*; }

start 60 20
wait_for "Make the window at least 80x25, or press F10 to leave"
wait_for "This one is 60x20."
keys N  # the colour question is not answered unseen
sleep 0.2
tm resize-window -x 80 -y 25
wait_for "QUIZ FILE MAINTENANCE"
sleep 0.2
pane | grep -q "USE ARROW KEYS" && fail "a key typed under the notice answered the title screen"
keys Y
wait_for "USE ARROW KEYS"

tm resize-window -x 79 -y 25
wait_for "This one is 79x25."
keys Down Enter  # neither moves the bar nor chooses an item
sleep 0.2
tm resize-window -x 80 -y 25
wait_for "USE ARROW KEYS"
tm capture-pane -p -e | sed -n 6p | grep -q $'\e\\[47m' || fail "the bar is no longer on APPEND"
tm capture-pane -p -e | sed -n 8p | grep -q $'\e\\[47m' && fail "the bar moved to REVIEW"

# F10 under the notice while a line is typed: the end at once, no Enter needed.
keys Enter
wait_for "ENTER UP TO 8 LINES OF TEXT AND ANSWERS"
tm resize-window -x 70 -y 24
wait_for "This one is 70x24."
keys F10
expect_status 0
expect_restored
[ -s "$WORK/QUIZ.DAT" ] && fail "a question was written"

# Ctrl+C under the notice at a typed line: the break, as everywhere; its "Hit any key" is ended by F10,
# the one key the notice lets through.
reset_work
start 80 25
wait_for "QUIZ FILE MAINTENANCE"
keys Y
wait_for "USE ARROW KEYS"
keys Enter
wait_for "ENTER UP TO 8 LINES OF TEXT AND ANSWERS"
tm resize-window -x 50 -y 25
wait_for "This one is 50x25."
keys C-c
sleep 0.3
[ -s "$WORK/status" ] && fail "the break did not wait for its key"
tm resize-window -x 80 -y 25
wait_for "*Break*"
wait_for "Hit any key to return to system"
tm resize-window -x 50 -y 25
wait_for "This one is 50x25."
keys a  # not passed on
sleep 0.3
[ -s "$WORK/status" ] && fail "a key under the notice ended the report's wait"
keys F10
expect_status 130
expect_restored
echo PASS
