#!/usr/bin/env bash
# The colour menu with its colours, the bar moved by the arrow keys in their several forms, F10.
source "$(dirname "$0")/lib.sh"

colours_of_row() { pane_colours | sed -n "${1}p"; }
bar_is_on() {
    local r
    for r in 6 8 10 12 14 16; do
        if [ "$r" = "$1" ]; then
            colours_of_row "$r" | grep -q $'\e\\[47m' || return 1
        else
            colours_of_row "$r" | grep -q $'\e\\[47m' && return 1
        fi
    done
    return 0
}
# Waits until the bar (and only the bar) stands on row $1.
bar_on() {
    local i
    for i in $(seq 1 40); do
        bar_is_on "$1" && return 0
        sleep 0.05
    done
    fail "the bar is not on row $1 alone: $(pane_colours | grep -n $'\e\\[47m' | cut -d: -f1 | tr '\n' ' ')"
}

start 80 25
wait_for "QUIZ FILE MAINTENANCE"
keys Y
wait_for "USE ARROW KEYS"
expect_row 3 "  │                               │ MARVENT │                                  │"
expect_row 6 "  │                     APPEND QUESTIONS AND ANSWERS                           │"
bar_on 6
# frame 13 (SGR 95), name box 10 (92), items 15 (97), all on blue (44); the bar 0 on 7 (30, 47); the
# screen is drawn a frame at a time, so a capture may catch the frame before the last
for i in $(seq 1 40); do
    sgr=$(pane_colours | grep -o $'\e\\[[0-9;]*m' | tr -d '\033' | sort -u | tr '\n' ' ')
    [ "$sgr" = "[30m [44m [47m [92m [95m [97m " ] && break
    sleep 0.05
done
[ "$sgr" = "[30m [44m [47m [92m [95m [97m " ] || fail "colours of the menu: $sgr"
colours_of_row 3 | grep -q $'\e\\[92m│ \e\\[95mMARVENT \e\\[92m│' || fail "name box colours: $(colours_of_row 3 | od -c | head)"

keys Down
bar_on 8
keys Up Up
bar_on 16
keys H  # the letter H (code 72) moves up as Up does
bar_on 14
keys h  # and h moves down
bar_on 16
tm send-keys -H 1b 4f 42  # Down in its SS3 form wraps round to the first item
bar_on 6
tm send-keys -H 1b 5b 5b 45  # the Linux console's F5: an ordinary key here, so down
bar_on 8

keys F10
wait_for "PROGRAM MARVENT JUST ENDED"
expect_status 0
expect_restored
echo PASS
