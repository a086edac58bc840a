#!/usr/bin/env bash
# Bytes and times on a real pseudo-terminal, measured from outside with the termcost tools (not part of
# MARVENT; give their directory): start-up to the finished title screen, the colour menu, and bytes per
# highlight-bar move against the least that redraws just the changed cells. 80x25, xterm-256color.
#   bench/terminal_cost.sh TERMCOST_DIR path/to/marvent [runs]
set -euo pipefail
TOOLS=$(readlink -f "$1")
BIN=$(readlink -f "$2")
RUNS=${3:-5}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
# Down 12 times and Up 12 times: every one of the six bar positions, both ways, twice.
python3 "$TOOLS/ptyrun.py" --rows 25 --cols 80 --term xterm-256color --env LANG=C.UTF-8 --analyze \
    --repeat "$RUNS" --json "$WORK/menu.json" --keys 'Y Down*12 Up*12' -- "$BIN"
python3 - "$WORK/menu.json" <<'PY'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["runs"]
moves = [s for r in runs for s in r["analysis"]["steps"] if s["label"] in ("Down", "Up")]
start = [r["analysis"]["steps"][0]["complete_ms"] for r in runs]
med = lambda xs: statistics.median(xs)
print()
print(f"start-up to the finished title screen: {med(start):.2f} ms median ({min(start):.2f}-{max(start):.2f}), {len(start)} runs")
for key in ("bytes", "lower_bound", "ratio"):
    xs = [s[key] for s in moves]
    print(f"bar move {key:12s} median {med(xs):7.2f}  min {min(xs):7.2f}  max {max(xs):7.2f}  (n={len(xs)})")
PY
