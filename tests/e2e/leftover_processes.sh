#!/usr/bin/env bash
# Run last by ctest: no process started by a test of this build tree is still there. Every test runs with
# MARVENT_TEST_RUN=<build tree> in its environment, which its children inherit (tmux servers, the shells in
# their panes, the program, printer commands); a process that still carries it was left behind.
set -euo pipefail
mark="MARVENT_TEST_RUN=$1"

leftovers() {
    local dir pid
    for dir in /proc/[0-9]*; do
        pid=${dir#/proc/}
        [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] && continue
        # Unreadable (another user's) or gone meanwhile: not ours.
        { tr '\0' '\n' <"$dir/environ" | grep -qxF -- "$mark"; } 2>/dev/null || continue
        printf '%s %s\n' "$pid" "$(tr '\0' ' ' <"$dir/cmdline" 2>/dev/null)"
    done
}

# A process that is ending (a tmux server after kill-server) gets a moment to go.
for _ in $(seq 1 20); do
    [ -z "$(leftovers)" ] && { echo PASS; exit 0; }
    sleep 0.1
done
echo "FAIL: processes left behind by the tests (pid, command):"
leftovers
exit 1
