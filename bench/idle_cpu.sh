#!/usr/bin/env bash
# Idle CPU of MARVENT: runs it in a tmux pane (private server), answers the colour question, then reads
# the CPU time of all its threads (schedstat, in nanoseconds) and their context switches while it waits
# in the main menu, and again during the one-second pause of the closing screen (F10).
#   bench/idle_cpu.sh path/to/marvent [seconds in the menu]
set -euo pipefail
BIN=$(readlink -f "$1")
IDLE=${2:-30}
SOCKET="marvent-idle-$$"
WORK=$(mktemp -d)
# The pane's shell named here: tmux otherwise takes the account's login shell when SHELL is unset, which
# for a service account such as nobody is nologin, and the pane ends at once.
tm() { SHELL=/bin/sh tmux -L "$SOCKET" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

tm new-session -d -x 80 -y 25 "cd '$WORK' && bash -c 'echo \$\$ >pid; exec \"$BIN\"'"
for _ in $(seq 1 100); do [ -s "$WORK/pid" ] && break; sleep 0.05; done
pid=$(cat "$WORK/pid")
sleep 0.5
tm send-keys Y
sleep 1

cpu_ns() { cat /proc/"$pid"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
switches() { cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s + 0}'; }
now() { date +%s.%N; }
measure() {  # label seconds
    local c0 s0 a c1 s1 b
    c0=$(cpu_ns); s0=$(switches); a=$(now)
    sleep "$2"
    c1=$(cpu_ns); s1=$(switches); b=$(now)
    awk -v l="$1" -v c="$((c1 - c0))" -v s="$((s1 - s0))" -v a="$a" -v b="$b" 'BEGIN {
        t = b - a
        printf "%s: %.2f s, CPU %.4f%% of one core (%.3f ms), %d context switches\n", l, t, 100 * c / 1e9 / t, c / 1e6, s
    }'
}
measure "idle in the menu" "$IDLE"
tm send-keys F10
sleep 0.05
measure "in the closing pause" 0.8
