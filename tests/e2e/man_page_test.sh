#!/usr/bin/env bash
# The manual page: no warnings from groff, and every entry of --help (options, commands, keys, files,
# environment) in it with the same words; every entry named in the README.
set -euo pipefail
BIN=$(readlink -f "$1")
top=$(cd "$(dirname "$0")/../.." && pwd)
page="$top/man/marvent.1"
fail() { echo "FAIL: $*"; exit 1; }
command -v groff >/dev/null || fail "groff is missing (Debian: groff-base)"

warnings=$(groff -man -z -ww "$page" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"

# The page as text, one paragraph a line (no hyphenation, long lines), blanks squeezed, ASCII quotes.
text=$(groff -man -Tascii -P-cbou -rLL=500n -rHY=0 "$page" | tr -s ' \n' ' ')
readme=$(tr -s ' \n' ' ' <"$top/README.md")

# "NAME   description" entries of the sections that list things, a description over several lines joined.
entries=$("$BIN" --help | awk '
    /^[A-Z][A-Za-z ,]*:$/ { listing = 1; next }
    /^$/ { if (entry != "") print entry; entry = ""; listing = 0; next }
    listing && /^  [^ ]/ { if (entry != "") print entry; sub(/^  /, ""); entry = $0; next }
    listing && /^   / { sub(/^ +/, ""); entry = entry " " $0 }
    END { if (entry != "") print entry }')
[ "$(wc -l <<<"$entries")" -ge 12 ] || fail "--help lists too few entries: $entries"
while IFS= read -r entry; do
    name=${entry%%  *}
    words=$(sed 's/^ *//' <<<"${entry#"$name"}")
    grep -qiF -- "$words" <<<"$text" || fail "the manual page lacks the words of --help for $name: [$words]"
    IFS=',' read -ra names <<<"$name"
    for n in "${names[@]}"; do
        n=${n# }
        grep -qF -- "$n" <<<"$text" || fail "the manual page does not name $n"
        grep -qF -- "$n" <<<"$readme" || fail "the README does not name $n"
    done
done <<<"$entries"
echo PASS
