# Shared by the end-to-end tests: the built binary in a tmux pane on a private server, driven by real
# key presses, read back with capture-pane. Sourced with the binary's path as $1.
set -euo pipefail

BIN=$(readlink -f "$1")
SOCKET=marvent-e2e-0
WORK=$(mktemp -d)
# The server's socket inside $WORK, removed with it.
export TMUX_TMPDIR="$WORK"

# The pane's shell named here: tmux otherwise takes the account's login shell when SHELL is unset, which
# for a service account such as nobody is nologin, and the pane ends at once.
tm() { SHELL=/bin/sh tmux -L "$SOCKET" -f /dev/null "$@"; }
# Characters in a UTF-8 text, whatever the locale: the bytes that do not continue a character.
chars() { tr -d '\200-\277' | wc -c; }
cleanup() {
    tm kill-server 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# start COLUMNS ROWS [ENV=VALUE...]: runs the program in a fresh pane of that size, in an empty directory.
# Exports that need shell quoting go in "$WORK/env.sh", which the pane sources first.
# The pane notes the terminal modes before and after, the exit status, and then prints AFTER-EXIT.
start() {
    local columns=$1 rows=$2
    shift 2
    # A server of its own each time: a new client on the socket of a server that is still ending is
    # refused ("server exited unexpectedly").
    tm kill-server 2>/dev/null || true
    SOCKET="marvent-e2e-$((${SOCKET##*-} + 1))"
    cat >"$WORK/run.sh" <<SCRIPT
cd "$WORK"
[ -f "$WORK/env.sh" ] && . "$WORK/env.sh"
printf 'BEFORE-START\n'
stty -g >"$WORK/stty.before"
${TRAP_HUP:-}
bash -c 'echo \$\$ >"$WORK/pid"; exec env $* "$BIN" 2>"$WORK/stderr"'
echo \$? >"$WORK/status"
stty -g >"$WORK/stty.after" 2>/dev/null
printf 'AFTER-EXIT\n'
# Keeps the pane (and what the program left on it) until the terminal goes: reading it ends at the
# hang-up, even one that came before this line (a sleep would outlive the test then).
exec cat >/dev/null
SCRIPT
    tm new-session -d -x "$columns" -y "$rows" "bash '$WORK/run.sh'"
    tm set-option -g status off >/dev/null
    tm resize-window -x "$columns" -y "$rows" 2>/dev/null || true
}

# two_questions FILE: a question file of two questions (answers B and C, choices A to C, masters 1 and 2),
# each record 640 bytes: eight lines of 79, the answer, a blank reference, the master number, a blank.
two_questions() {
    question() {
        printf '%-79s' "QUESTION $1" "A. ALPHA" "B. BETA" "C. GAMMA" "" "" "" ""
        printf '%s   ' "$2"
        printf "\\x$(printf %02x "$1")\\x00  "
    }
    {
        printf '%79s' ''; printf '\x04\x00'; printf '%-559s' ''
        question 1 B
        question 2 C
        printf '0%78s' ''; printf '\x05\x00'; printf '%-559s' ''
    } >"$1"
}

program_pid() { cat "$WORK/pid"; }
pane() { tm capture-pane -p | sed 's/ *$//'; }
pane_colours() { tm capture-pane -p -e; }
row() { pane | sed -n "${1}p"; }
keys() { tm send-keys "$@"; }

fail() {
    echo "FAIL: $*"
    echo "--- pane:"
    pane
    exit 1
}

wait_for() {
    local i
    for i in $(seq 1 200); do
        pane | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    fail "timed out waiting for: $1"
}

expect_row() {
    local got
    got=$(row "$1")
    [ "$got" = "$2" ] || fail "row $1: got [$got], want [$2]"
}

wait_exit() {
    local i
    for i in $(seq 1 200); do
        [ -s "$WORK/status" ] && return 0
        sleep 0.05
    done
    fail "the program did not end"
}

# The terminal is as it was found: same termios, main screen with its text, cursor shown, no colours.
expect_restored() {
    wait_for AFTER-EXIT
    cmp -s "$WORK/stty.before" "$WORK/stty.after" || fail "terminal modes changed"
    [ "$(tm display -p '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
    [ "$(tm display -p '#{cursor_flag}')" = 1 ] || fail "cursor hidden"
    pane | grep -qx BEFORE-START || fail "the main screen's text is gone"
    pane_colours | grep -qx AFTER-EXIT || fail "colours not reset after the program: $(pane_colours | grep AFTER-EXIT | od -c | head -3)"
}

expect_status() {
    wait_exit
    [ "$(cat "$WORK/status")" = "$1" ] || fail "exit status $(cat "$WORK/status"), want $1"
}
