#!/usr/bin/env bash
# The title screen in an 80x25 pane, F10 from it, and the terminal as it was afterwards.
source "$(dirname "$0")/lib.sh"

top="  ┌$(printf '─%.0s' $(seq 76))┐"
side="  │$(printf ' %.0s' $(seq 76))│"
bottom="  └$(printf '─%.0s' $(seq 76))┘"

start 80 25
wait_for "QUIZ FILE MAINTENANCE"
expect_row 1 ""
expect_row 2 "$top"
expect_row 3 "$side"
expect_row 5 "  │                                ┌─────────┐                                 │"
expect_row 6 "  │                                │ MARVENT │                                 │"
expect_row 7 "  │                                └─────────┘                                 │"
expect_row 13 "  │              DOES YOUR COMPUTER HAVE A COLORED MONITOR (Y OR N)            │"
expect_row 15 "  │                    PRESS F10 AND ENTER FOR EMERGENCY EXIT                  │"
expect_row 22 "$side"
expect_row 23 "$bottom"
expect_row 24 ""
expect_row 25 ""
# 7 on 0, sent as explicit colours: the only colours on the pane are SGR 37 and 40
sgr=$(pane_colours | grep -o $'\e\\[[0-9;]*m' | tr -d '\033' | sort -u | tr '\n' ' ')
[ "$sgr" = "[37m [40m " ] || fail "colours on the title screen: $sgr"
[ "$(tm display -p '#{cursor_y},#{cursor_x}')" = "21,0" ] || fail "cursor (after the banner's line end) at $(tm display -p '#{cursor_y},#{cursor_x}')"

# F10 is taken out of the input; the next key ends the wait and the end screen follows.
keys F10
sleep 0.2
keys n
wait_for "PROGRAM MARVENT JUST ENDED"
expect_row 10 "                          PROGRAM MARVENT JUST ENDED"
expect_status 0
expect_restored
pane | grep -q "DOES YOUR" && fail "the program's screen is left on the main screen"
echo PASS
