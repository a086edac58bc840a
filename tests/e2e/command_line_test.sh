#!/usr/bin/env bash
# --help and --version, a bad argument, and no terminal to run on.
set -euo pipefail
BIN=$(readlink -f "$1")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$BIN" --help >"$out/o" 2>"$out/e" || fail "--help exit status $?"
grep -q "usage: marvent" "$out/o" || fail "--help text"
[ ! -s "$out/e" ] || fail "--help wrote on standard error"
[ "$("$BIN" --version)" = "marvent 1.0.0" ] || fail "--version"

set +e
"$BIN" --frobnicate >"$out/o" 2>"$out/e"
status=$?
set -e
[ $status = 2 ] || fail "bad argument exit status $status"
[ ! -s "$out/o" ] || fail "a bad argument wrote on standard output"
[ "$(wc -l <"$out/e")" -le 2 ] && grep -q "usage: marvent" "$out/e" || fail "usage line: $(cat "$out/e")"

set +e
"$BIN" </dev/null >"$out/o" 2>"$out/e"
status=$?
set -e
[ $status = 2 ] || fail "no terminal: exit status $status"
[ "$(wc -l <"$out/e")" = 1 ] || fail "no terminal: $(cat "$out/e")"
[ ! -s "$out/o" ] || fail "no terminal: wrote on standard output"
echo PASS
