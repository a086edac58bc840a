#!/usr/bin/env bash
# The commands' outputs as a user's shell meets them: a standard output that fails or whose reader goes
# away, a command ended by a signal in the middle of its files, the leftovers of a killed writer, and (as
# root) a replace by another user that could keep neither the owner nor the group.
source "$(dirname "${BASH_SOURCE[0]}")/command_lib.sh"
cd "$work"

for n in $(seq 1 300); do printf 'Question %d?\nA. yes\nB. no\nANSWER: A\n\n' "$n"; done >bank.txt
"$BIN" import aiken bank.txt >/dev/null 2>&1
for n in 1 2 3 4 5 6; do cat bank.txt; done >big.txt
"$BIN" import aiken -f BIG.DAT big.txt >/dev/null 2>&1

# A standard output that cannot be written is told with its reason, exit 3.
[ "$(status sh -c "'$BIN' export csv >/dev/full")" = 3 ] || fail "/dev/full: status"
[ "$(cat err)" = "marvent: standard output: No space left on device" ] || fail "/dev/full: $(cat err)"

# A reader that goes away: status 141 and no word, by SIGPIPE or (SIGPIPE ignored) by EPIPE.
for trapped in "" "trap '' PIPE;"; do
    set +e
    sh -c "$trapped '$BIN' export json -f BIG.DAT 2>err" | head -c 10 >/dev/null
    code=${PIPESTATUS[0]}
    set -e
    [ "$code" = 141 ] || fail "closed pipe ($trapped): status $code"
    [ ! -s err ] || fail "closed pipe ($trapped): $(cat err)"
done

# SIGTERM, SIGHUP or SIGINT in the middle of a set of versions: 128 + the signal, or done; no new file
# left either way, and never a KEYS.CSV beside tests of another set.
pause=0
for sig in TERM HUP INT TERM HUP INT; do
    rm -rf vv
    "$BIN" versions 99 --output-dir vv --seed 5 2>/dev/null &
    pid=$!
    sleep "0.0$pause"
    pause=$((pause + 1))
    kill -"$sig" "$pid" 2>/dev/null || true
    set +e
    wait "$pid" 2>/dev/null
    code=$?
    set -e
    case "$sig:$code" in TERM:143 | HUP:129 | INT:130 | *:0) ;; *) fail "SIG$sig: status $code" ;; esac
    left=$(find vv -name '*.new*' 2>/dev/null | head -3 || true)
    [ -z "$left" ] || fail "SIG$sig left $left"
done

# What a SIGKILL leaves, the next run of the same writer removes; one still locked stays.
mkdir -p vv
echo "half a key" >vv/KEYS.CSV.new.Ab3dEf
echo "half a test" >vv/TEST-01.TXT.new
[ "$(status "$BIN" versions 2 --output-dir vv --seed 5)" = 0 ] || fail "versions: $(cat err)"
[ -z "$(find vv -name '*.new*')" ] || fail "leftovers stay: $(ls vv)"

# A replace by a user who can keep neither the owner nor the group of the file is refused, exit 3, the
# file as it was; a group that cannot be kept is a warning, the mode kept.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
    shared=$(mktemp -d)
    chmod 0777 "$shared"
    cp QUIZ.DAT bank.txt "$shared/"
    chmod 0666 "$shared/QUIZ.DAT"
    cp "$shared/QUIZ.DAT" before.dat
    as_nobody() { (cd "$shared" && setpriv --reuid=65534 --regid=65534 --clear-groups "$@"); }
    chown 12345:12345 "$shared/QUIZ.DAT"
    [ "$(status as_nobody "$BIN" import aiken bank.txt)" = 3 ] || fail "lock-out: status; $(cat err)"
    grep -qF "QUIZ.DAT is unchanged: written anew by this user it would belong to neither its owner" err ||
        fail "lock-out: $(cat err)"
    cmp -s "$shared/QUIZ.DAT" before.dat || fail "lock-out: the file changed"
    [ "$(stat -c %u:%g "$shared/QUIZ.DAT")" = 12345:12345 ] || fail "lock-out: owner changed"
    [ -z "$(find "$shared" -name '*.new*')" ] || fail "lock-out: a new file is left"
    chown 65534:12345 "$shared/QUIZ.DAT"
    chmod 0660 "$shared/QUIZ.DAT"
    [ "$(status as_nobody "$BIN" import aiken bank.txt)" = 0 ] || fail "group: status; $(cat err)"
    grep -qF "its group could not be kept; it is now this user's group, its mode kept" err || fail "group: $(cat err)"
    [ "$(stat -c %a "$shared/QUIZ.DAT")" = 660 ] || fail "group: mode $(stat -c %a "$shared/QUIZ.DAT")"
    rm -rf "$shared"
fi
echo PASS
