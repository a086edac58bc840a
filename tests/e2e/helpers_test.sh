#!/usr/bin/env bash
# The helper executables: marvent itself links none of the heavy libraries (they are the helpers'), its
# helpers stand in lib/marvent/ beside it, and a marvent without them says so and writes nothing.
source "$(dirname "${BASH_SOURCE[0]}")/command_lib.sh"

needed=$(readelf -d "$BIN" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf lists nothing that marvent needs"
for heavy in cairo fontconfig freetype pixman libX xcb pugixml icu opencv poppler qrencode zxing; do
    if grep -qi "$heavy" <<<"$needed"; then fail "marvent needs $(grep -i "$heavy" <<<"$needed" | tr '\n' ' ')"; fi
done
for helper in pdf text-pdf xml fold; do
    [ -x "$(dirname "$BIN")/lib/marvent/marvent-$helper" ] || fail "no lib/marvent/marvent-$helper beside marvent"
done

# A marvent with no lib/marvent/ beside it.
mkdir "$work/bin" "$work/run"
cp "$BIN" "$work/bin/marvent"
cd "$work/run"
printf 'What is 1 + 1?\nA. 1\nB. 2\nANSWER: B\n' >one.txt
"$BIN" import aiken one.txt >/dev/null 2>&1 || fail "import for the question file"
[ "$(status "$work/bin/marvent" print -o test.pdf)" = 3 ] || fail "print -o test.pdf without the helper: status"
grep -q '^marvent: print: marvent-pdf is not installed' err || fail "print without the helper: $(cat err)"
[ ! -e test.pdf ] || fail "print without the helper wrote test.pdf"
"$BIN" versions 1 --seed 1 >/dev/null 2>&1 || fail "versions for a set to keep"
cp KEYS.CSV keys.before
[ "$(status "$work/bin/marvent" versions 1 --seed 2 --pdf)" = 3 ] || fail "versions --pdf without the helper: status"
cmp -s KEYS.CSV keys.before || fail "versions --pdf without the helper changed KEYS.CSV"
[ ! -e TEST-01.PDF ] || fail "versions --pdf without the helper wrote TEST-01.PDF"
# Moodle XML is written without a helper, and read only with it.
[ "$(status "$work/bin/marvent" export moodle-xml -o out.xml)" = 0 ] || fail "export moodle-xml: $(cat err)"
[ "$(status "$work/bin/marvent" import moodle-xml out.xml)" = 3 ] || fail "import without the helper: status"
grep -q '^marvent: import: marvent-xml is not installed' err || fail "import without the helper: $(cat err)"
# Nothing to fold needs no fold helper; a character to fold is refused without the fold it would use.
printf 'Plain?\nA. yes\nB. no\nANSWER: A\n' >plain.txt
[ "$(status "$work/bin/marvent" import aiken plain.txt --fold --dry-run)" = 0 ] || fail "import without folds: $(cat err)"
printf 'It\xe2\x80\x99s?\nA. yes\nB. no\nANSWER: A\n' >curly.txt
[ "$(status "$work/bin/marvent" import aiken curly.txt --fold)" = 1 ] || fail "import without the fold helper: status"
[ "$(cat err)" = "marvent: curly.txt:1:3: U+2019 '’' cannot be stored in QUIZ.DAT
marvent: nothing imported; QUIZ.DAT is unchanged" ] || fail "import without the fold helper: $(cat err)"

# Installed: bin/marvent finds ../lib/marvent/.
mkdir -p "$work/usr/bin" "$work/usr/lib/marvent"
cp "$BIN" "$work/usr/bin/marvent"
cp "$(dirname "$BIN")"/lib/marvent/marvent-* "$work/usr/lib/marvent/"
[ "$(status "$work/usr/bin/marvent" print -o test.pdf)" = 0 ] || fail "installed print -o test.pdf: $(cat err)"
[ "$(head -c 5 test.pdf)" = "%PDF-" ] || fail "installed print wrote no PDF"
[ "$(status "$work/usr/bin/marvent" import aiken curly.txt --fold --dry-run)" = 0 ] || fail "installed import --fold: $(cat err)"
echo ok
