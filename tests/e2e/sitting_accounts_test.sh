#!/usr/bin/env bash
# A sitting as a room of students meets it, tried as a second account (nobody) where the test runs as root:
# the student reads the sitting folder but not the teacher's QUIZ.DAT, hands in through the drop folder,
# cannot list, read, change or remove another's hand-in there, and collect names each file's account.
source "$(dirname "$0")/lib.sh"
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: acting as a second account (setpriv to nobody) needs root"
    exit 77
fi
command -v setpriv >/dev/null || { echo "SKIP: setpriv (util-linux) is missing"; exit 77; }
id nobody >/dev/null 2>&1 || { echo "SKIP: no account nobody"; exit 77; }

chmod 755 "$WORK"
install -m 755 "$BIN" "$WORK/marvent"
student() { setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups -- "$@"; }
refused() { if student "$@" >/dev/null 2>&1; then fail "as a student: $* succeeded"; fi; }

# The README's layout: the question file in a folder of the teacher's own.
mkdir -m 700 "$WORK/teacher"
(umask 077 && two_questions "$WORK/teacher/QUIZ.DAT")
"$WORK/marvent" sitting "$WORK/S" -f "$WORK/teacher/QUIZ.DAT" 2>/dev/null || fail "sitting: status $?"

refused cat "$WORK/teacher/QUIZ.DAT"
refused "$WORK/marvent" print --what key -f "$WORK/teacher/QUIZ.DAT"
student cat "$WORK/S/VERSION-00.DAT" >/dev/null || fail "the student cannot read the sitting's questions"
for record in 1 2; do
    answer=$(student od -An -c -j $((640 * record + 632)) -N1 "$WORK/S/VERSION-00.DAT" | tr -d ' ')
    [ -z "$answer" ] || fail "question $record's answer in the sitting folder: [$answer]"
done

# Two hand-ins: the teacher's account (another student here), then the student's.
sit() {
    local name=$1 as=$2
    REAL="$WORK/marvent"
    BIN="$WORK/take-$name.sh"
    if [ "$as" = student ]; then
        printf '#!/bin/sh\nexec setpriv --reuid=nobody --regid=%s --clear-groups -- "%s" take --sitting "%s"\n' \
            "$(id -g nobody)" "$REAL" "$WORK/S" >"$BIN"
    else
        printf '#!/bin/sh\nexec "%s" take --sitting "%s"\n' "$REAL" "$WORK/S" >"$BIN"
    fi
    chmod 755 "$BIN"
    rm -f "$WORK/status"
    start 80 25
    wait_for "TYPE YOUR NAME AND PRESS ENTER"
    keys -l "$name"
    keys Enter
    wait_for "QUESTION 1 OF 2"
    keys b c y
    wait_for "YOUR TEST HAS BEEN HANDED IN."
    keys Enter
    expect_status 0
}
sit Ann teacher
other=$(ls "$WORK/S/answers")
[ "$(wc -l <<<"$other")" = 1 ] || fail "hand-ins: $other"
sit Bob student

refused ls "$WORK/S/answers"
refused cat "$WORK/S/answers/$other"
refused sh -c "echo changed >>'$WORK/S/answers/$other'"
refused rm -f "$WORK/S/answers/$other"
refused mv "$WORK/S/answers/$other" "$WORK/S/answers/mine.ANS"
refused "$WORK/marvent" collect "$WORK/S" -f "$WORK/teacher/QUIZ.DAT" -o /tmp/marvent-collect-$$.csv
[ "$(ls "$WORK/S/answers" | wc -l)" = 2 ] || fail "the drop folder: $(ls -l "$WORK/S/answers")"
bob=$(ls "$WORK/S/answers" | grep -vxF "$other")
[ "$(stat -c '%U %a' "$WORK/S/answers/$bob")" = "nobody 640" ] || fail "Bob's hand-in: $(stat -c '%U %a' "$WORK/S/answers/$bob")"

"$WORK/marvent" collect "$WORK/S" -f "$WORK/teacher/QUIZ.DAT" -o "$WORK/teacher/RESULTS.CSV" 2>"$WORK/collect.err" ||
    fail "collect: $(cat "$WORK/collect.err")"
grep -q $',Ann,0,2,2,B,C,root,\r$' "$WORK/teacher/RESULTS.CSV" || fail "Ann: $(cat "$WORK/teacher/RESULTS.CSV")"
grep -q ',Bob,0,2,2,B,C,nobody,' "$WORK/teacher/RESULTS.CSV" || fail "Bob: $(cat "$WORK/teacher/RESULTS.CSV")"
refused cat "$WORK/teacher/RESULTS.CSV"
echo PASS
