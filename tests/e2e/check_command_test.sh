#!/usr/bin/env bash
# marvent check as a user runs it: a damaged QUIZ.DAT in the current directory, its findings, a repair
# with its backup, a second check, and the statuses a script sees.
source "$(dirname "${BASH_SOURCE[0]}")/command_lib.sh"
cd "$work"
umask 077  # the teacher's own files: one that every user can read has a finding of its own

blanks() { printf "%${1}s" ""; }
# A question record: line 1, answer, master number as two escaped bytes.
question() { printf '%-79s' "$1"; blanks $((79 * 7)); printf '%sR01' "$2"; printf "$3"; printf '  '; }
# An end record naming the next record in field 2.
end() { printf '%-79s' 0; printf "$1"; blanks $((640 - 81)); }
# The header: the end record in field 2, no grade record (grade value and count 0).
header() { blanks 79; printf "$1"; blanks $((77 + 79)); printf '\0\0'; blanks $((77 + 79)); printf '\0\0'; blanks 243; }

{
    header '\x05\x00'
    question "What is 1 + 1?" B '\x01\x00'
    end '\x04\x00'
    question "What is 2 + 2?" Z '\x02\x00'
    end '\x06\x00'
} >QUIZ.DAT
[ "$(wc -c <QUIZ.DAT)" = 3200 ] || fail "the damaged file is $(wc -c <QUIZ.DAT) bytes"
cp QUIZ.DAT old.dat


[ "$(status "$BIN" check)" = 1 ] || fail "check: status"
grep -qx 'QUIZ.DAT: record 3: error: a stray end record inside .*' out || fail "check: $(cat out)"
grep -qx 'QUIZ.DAT: question 3 (record 4): error: the answer is "Z", not one of A to E' out || fail "check: $(cat out)"
[ "$(tail -1 out)" = "QUIZ.DAT: 2 questions, 2 errors, no warnings, no info" ] || fail "summary: $(tail -1 out)"
[ ! -s err ] || fail "check wrote on standard error: $(cat err)"

[ "$(status "$BIN" check --repair)" = 4 ] || fail "repair: status"
cmp -s QUIZ.DAT.bak old.dat || fail "the backup is not the old file"
[ "$(wc -c <QUIZ.DAT)" = 2560 ] || fail "the repaired file is $(wc -c <QUIZ.DAT) bytes"
grep -q 'the old file is kept as QUIZ.DAT.bak' out || fail "repair: $(cat out)"

[ "$(status "$BIN" check --json)" = 1 ] || fail "second check: status"
grep -q '"code": "answer"' out && grep -q '"question": 2' out || fail "second check: $(cat out)"
! grep -q '"hidden"' out || fail "second check still finds a hidden record"

[ "$(status "$BIN" check -f NONE.DAT)" = 1 ] || fail "missing file: status"
[ "$(cat err)" = "marvent: NONE.DAT: no such file" ] || fail "missing file: $(cat err)"
[ ! -e NONE.DAT ] || fail "a missing file was created"
[ "$(status "$BIN" check --bogus)" = 2 ] || fail "bad option: status"
if [ -w /dev/full ]; then
    set +e
    "$BIN" check >/dev/full 2>/dev/null
    s=$?
    set -e
    [ $s = 3 ] || fail "a full standard output: status $s"
fi
echo PASS
