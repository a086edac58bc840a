#!/usr/bin/env bash
# marvent import and export as a user runs them: the README's examples, a question bank with two bad
# questions, every format out and back in, a spreadsheet's CSV put in place of the questions, and the
# statuses a script sees.
source "$(dirname "${BASH_SOURCE[0]}")/command_lib.sh"
cd "$work"

printf 'One?\nA. a\nB. b\nANSWER: A\n\nTwo?\nA. a\nB. b\nANSWER: A\n\n' >start.txt
printf 'Which planet is the largest?\nA. Mars\nB. Jupiter, the gas giant {5th}\nC. Venus\nANSWER: B\n' >>start.txt
[ "$(status "$BIN" import aiken start.txt)" = 0 ] || fail "import: $(cat err)"
[ "$(cat out)" = "imported 3 questions as questions 1 to 3" ] || fail "import said: $(cat out)"
cp QUIZ.DAT three.dat

# The examples of the README, as it shows them.
"$BIN" export gift | grep -qxF '::Q3:: Which planet is the largest? {~Mars =Jupiter, the gas giant \{5th\} ~Venus}' ||
    fail "gift: $("$BIN" export gift)"
"$BIN" export aiken | tail -5 | cmp -s - <(tail -5 start.txt) || fail "aiken: $("$BIN" export aiken)"
"$BIN" export csv | grep -qxF $'3,3,,B,,Which planet is the largest?,A. Mars,"B. Jupiter, the gas giant {5th}",C. Venus,,,,\r' ||
    fail "csv: $("$BIN" export csv)"
"$BIN" export csv --layout choices | grep -qxF $'3,Which planet is the largest?,Mars,"Jupiter, the gas giant {5th}",Venus,,,B\r' ||
    fail "csv choices: $("$BIN" export csv --layout choices)"
"$BIN" export moodle-xml | grep -qF '<text><![CDATA[Jupiter, the gas giant {5th}]]></text>' || fail "moodle-xml"
"$BIN" export json | grep -qF '"stem": "Which planet is the largest?",' || fail "json"

# A bank of twelve questions, the fourth with a letter the file cannot store, the seventh with six choices.
for n in $(seq 1 12); do
    case $n in
        4) echo '::Cities:: Which city is in Poland? {=Łeba ~Lyon}' ;;
        7) echo 'Pick one {=1 ~2 ~3 ~4 ~5 ~6}' ;;
        *) echo "Question $n? {=yes ~no}" ;;
    esac
    echo
done >bank.gift
[ "$(status "$BIN" import gift bank.gift)" = 1 ] || fail "bad bank: status"
[ "$(cat err)" = "marvent: bank.gift:7:39: U+0141 'Ł' cannot be stored in QUIZ.DAT (--fold=letters writes L)
marvent: bank.gift:13:1: 6 choices; a question has at most 5
marvent: nothing imported; QUIZ.DAT is unchanged (--skip-bad imports the others)" ] || fail "bad bank: $(cat err)"
cmp -s QUIZ.DAT three.dat || fail "a failed import changed QUIZ.DAT"
[ "$(status "$BIN" import gift bank.gift --skip-bad --dry-run)" = 0 ] || fail "dry run: status"
[ "$(cat err)" = "marvent: bank.gift:7:39: warning: skipped question 4 (Cities): U+0141 'Ł' cannot be stored in QUIZ.DAT (--fold=letters writes L)
marvent: bank.gift:13:1: warning: skipped question 7: 6 choices; a question has at most 5" ] || fail "dry run: $(cat err)"
[ "$(cat out)" = "would import 10 questions as questions 4 to 13 (2 skipped)" ] || fail "dry run: $(cat out)"
cmp -s QUIZ.DAT three.dat || fail "a dry run changed QUIZ.DAT"

# Every format out and back in from standard input, in place of the questions: the same file again.
for format in gift aiken moodle-xml csv json; do
    "$BIN" export "$format" -o "out.$format" || fail "export $format"
    [ "$(status "$BIN" import "$format" - --replace <"out.$format")" = 0 ] || fail "import $format: $(cat err)"
    cmp -s QUIZ.DAT three.dat || fail "$format did not give back the same file"
done

# A spreadsheet's CSV (a BOM, ';', one row deleted) in place of the questions.
"$BIN" export csv --bom --separator ';' -o sheet.csv
grep -v '^2;' sheet.csv >edited.csv
[ "$(status "$BIN" import csv edited.csv --replace)" = 0 ] || fail "edited sheet: $(cat err)"
[ "$(cat out)" = "imported 2 questions as questions 1 to 2 in place of the 3 questions of QUIZ.DAT" ] ||
    fail "edited sheet: $(cat out)"
"$BIN" export aiken | grep -qx 'Two?' && fail "the deleted row is still a question"

[ "$(status "$BIN" export gift -f NONE.DAT)" = 1 ] || fail "missing file: status"
[ "$(cat err)" = "marvent: NONE.DAT: no such file" ] || fail "missing file: $(cat err)"
[ "$(status "$BIN" import gift missing.gift)" = 1 ] || fail "missing input: status"
[ "$(status "$BIN" export gift --bom)" = 2 ] || fail "csv option for gift: status"
[ "$(status "$BIN" import)" = 2 ] || fail "no format: status"
if [ -w /dev/full ]; then
    [ "$(status sh -c "'$BIN' export json >/dev/full")" = 3 ] || fail "full standard output: status"
fi
echo PASS
