#!/usr/bin/env bash
# A pane larger than 80x25: the screen at the top-left, the surround in the terminal's own background
# until the colour menu sets the blue border, then blue. (With this TERM erasing does not fill with the
# background colour, so the surround is written as blanks, which capture-pane -N can see.)
source "$(dirname "$0")/lib.sh"

one_row() { tm capture-pane -p -e -N -S "$(($1 - 1))" -E "$(($1 - 1))"; }

start 100 30 TERM=tmux-256color
wait_for "QUIZ FILE MAINTENANCE"
pane | sed -n 2p | grep -q "^  ┌─" || fail "the screen is not at the top-left"
[ "$(tm capture-pane -p -N -S 0 -E 0 | chars)" = 81 ] || fail "the surround of row 1 is painted before a border is set"
[ -z "$(one_row 28)" ] || fail "row 28 is painted before a border is set: $(one_row 28 | od -c | head -2)"

keys Y
wait_for "USE ARROW KEYS"
[ "$(tm capture-pane -p -N -S 0 -E 0 | chars)" = 101 ] || fail "the surround of row 1 is not painted"
case "$(one_row 1)" in *$'\e[49m'* | *$'\e[0m'* | *$'\e[m'*) fail "the surround of row 1 is not blue" ;; esac
for r in 26 30; do
    line=$(one_row $r)
    [[ "$line" == *$'\e[44m'"$(printf ' %.0s' $(seq 100))" && "$line" != *$'\e[49m'* ]] ||
        fail "row $r is not blue: $(printf %s "$line" | od -c | head -2)"
done
[ "$(tm capture-pane -p -S 25 -E 29 | tr -d ' \n')" = "" ] || fail "something stands in the surround"

keys F10
expect_status 0
expect_restored
echo PASS
