#!/usr/bin/env bash
# The scripts' own rules: one package list, which the README's table follows; a step's one line, and on
# failure its last lines with the log's path; the install line for a user who is not root; a build tree
# with another user's files named with the command that removes it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Every package in the README's dependency table, in its group.
while read -r group packages; do
    case "$group" in '' | '#'*) continue ;; esac
    for p in $packages; do
        grep "^| $group |" "$top/README.md" | grep -qF "\`$p\`" || fail "the README's table lacks $p ($group)"
    done
done <"$top/scripts/packages.txt"

source "$top/scripts/common.sh"

step "doing" "$out/ok.log" echo done >"$out/o" 2>"$out/e"
[[ "$(cat "$out/e")" =~ ^doing\ \([0-9]+\ s\)$ ]] && [ ! -s "$out/o" ] && [ "$(cat "$out/ok.log")" = done ] ||
    fail "a step's line: [$(cat "$out/e")] [$(cat "$out/o")]"
set +e
(step "building" "$out/bad.log" bash -c 'seq 1 100; echo broken >&2; exit 3') 2>"$out/o"
status=$?
set -e
[ $status = 1 ] || fail "a failed step: exit status $status"
[[ "$(head -1 "$out/o")" =~ ^building\ failed\ \([0-9]+\ s\)\;\ its\ last\ lines:$ ]] || fail "failed step: $(head -1 "$out/o")"
[ "$(sed -n 2p "$out/o")" = "  | 72" ] && [ "$(sed -n 31p "$out/o")" = "  | broken" ] || fail "last lines: $(cat "$out/o")"
[ "$(tail -1 "$out/o")" = "the whole output: $out/bad.log" ] || fail "log path: $(tail -1 "$out/o")"
[ "$(wc -l <"$out/bad.log")" = 101 ] || fail "the log is not whole"

# A user who is not root is told the line to run, sudo or not.
mkdir -p "$out/tree/scripts"
cp "$top/scripts/common.sh" "$top/scripts/install-deps.sh" "$out/tree/scripts/"
printf 'run g++ marvent-no-such-package\n' >"$out/tree/scripts/packages.txt"
chmod -R a+rX "$out"
asUser=()
[ "$(id -u)" = 0 ] && asUser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
set +e
"${asUser[@]}" bash "$out/tree/scripts/install-deps.sh" run >"$out/o" 2>"$out/e"
status=$?
set -e
[ $status = 1 ] || fail "missing packages: exit status $status"
line="apt-get update \&\& apt-get install -y --no-install-recommends marvent-no-such-package"
if command -v sudo >/dev/null; then want="  sudo sh -c '$line'"; else want="  su -c '$line'"; fi
grep -qx -- "$want" "$out/e" || fail "install line: $(cat "$out/e")"
grep -q "missing: marvent-no-such-package$" "$out/e" || fail "missing list: $(cat "$out/e")"

# A build tree with a file of another user (root can make one).
if [ "$(id -u)" = 0 ]; then
    mkdir -p "$out/build/sub"
    touch "$out/build/sub/x.o"
    chown 65534 "$out/build/sub/x.o"
    set +e
    (usableBuildTree "$out/build") >"$out/o" 2>&1
    status=$?
    set -e
    [ $status = 1 ] || fail "a foreign build tree: exit status $status"
    grep -q "holds files of $(id -nu 65534) (such as $out/build/sub/x.o)" "$out/o" || fail "owner: $(cat "$out/o")"
    grep -qxF "  rm -rf '$out/build'" "$out/o" || fail "remedy: $(cat "$out/o")"
    chown -R 0 "$out/build"
    (usableBuildTree "$out/build") || fail "a tree of one's own is refused"
fi
echo PASS
