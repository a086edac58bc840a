#!/usr/bin/env bash
# SIGTERM, SIGHUP and a closed terminal end the program at its next checkpoint with every file closed;
# a stop and a continue give the terminal back and take it again. The terminal is restored every time.
source "$(dirname "$0")/lib.sh"

reset_work() { tm kill-server 2>/dev/null || true; rm -f "$WORK"/status "$WORK"/pid "$WORK"/stty.*; }

# SIGTERM in the menu: the closing screen, then the end.
start 80 25
wait_for "QUIZ FILE MAINTENANCE"
keys Y
wait_for "USE ARROW KEYS"
kill -TERM "$(program_pid)"
wait_for "PROGRAM MARVENT JUST ENDED"
expect_status 143
expect_restored

# SIGHUP while the terminal is still there: no closing screen, terminal restored all the same.
reset_work
start 80 25
wait_for "QUIZ FILE MAINTENANCE"
kill -HUP "$(program_pid)"
expect_status 129
expect_restored

# A stop from outside gives the main screen back; the continue brings the program's screen again.
reset_work
start 80 25
wait_for "QUIZ FILE MAINTENANCE"
kill -TSTP "$(program_pid)"
for i in $(seq 1 50); do [ "$(tm display -p '#{alternate_on}')" = 0 ] && break; sleep 0.05; done
[ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "the terminal is not given back while stopped"
kill -CONT "$(program_pid)"
wait_for "QUIZ FILE MAINTENANCE"
keys Y
wait_for "USE ARROW KEYS"
keys F10
expect_status 0
expect_restored

# A crash signal: the terminal is restored before the signal does what it does.
reset_work
start 80 25
wait_for "QUIZ FILE MAINTENANCE"
(cd "$WORK" && ulimit -c 0 && kill -SEGV "$(program_pid)")
wait_exit
[ "$(cat "$WORK/status")" != 0 ] || fail "a crash ended with status 0"
expect_restored

# The terminal closes (the pane is killed): the program notices and ends by itself.
reset_work
TRAP_HUP="trap 'true' HUP" start 80 25
wait_for "QUIZ FILE MAINTENANCE"
pid=$(program_pid)
tm kill-pane
for i in $(seq 1 100); do [ -s "$WORK/status" ] && break; sleep 0.05; done
[ "$(cat "$WORK/status" 2>/dev/null)" = 129 ] || fail "status after the terminal closed: $(cat "$WORK/status" 2>/dev/null)"
kill -0 "$pid" 2>/dev/null && fail "the program is still running"
echo PASS
