#!/usr/bin/env bash
# A question typed in, then a print run: the test and key land in PRINTOUT.TXT in the current directory,
# the key after one form feed, and the same bytes reach a command named by MARVENT_PRINTER; a name ending
# in .pdf gets a PDF of the test and one of the key beside it (test.pdf, test-KEY.pdf).
source "$(dirname "$0")/lib.sh"

append_and_print() {
    wait_for "QUIZ FILE MAINTENANCE"
    keys Y
    wait_for "USE ARROW KEYS"
    keys Enter
    wait_for "QUESTION NUMBER  1"
    keys "WHAT IS 2 + 2?" Enter "A. 3" Enter "B. 4" Enter Enter Enter Enter Enter Enter
    wait_for "ENTER CORRECT ANSWER"
    keys b Enter
    wait_for "QUESTION NUMBER  2"
    keys Enter
    wait_for "USE ARROW KEYS"
    keys Down Down Down Enter
    wait_for "ENTER TEST SUBJECT"
    keys "ARITHMETIC" Enter
    wait_for "POSITION PRINTER PAPER AT TOP OF PAGE AND PRESS ANY KEY"
    keys Space
    wait_for "USE ARROW KEYS"
    keys F10
    expect_status 0
}

start 80 25
append_and_print
[ -f "$WORK/PRINTOUT.TXT" ] || fail "no PRINTOUT.TXT in the current directory"
grep -q $'^     CIRCLE THE CORRECT ANSWER      ARITHMETIC\r$' "$WORK/PRINTOUT.TXT" || fail "heading line missing"
grep -q $'^ # 1 \r$' "$WORK/PRINTOUT.TXT" || fail "question number line missing"
grep -q $'^WHAT IS 2 + 2?' "$WORK/PRINTOUT.TXT" || fail "question text missing"
grep -q $'^   1          B              1 \r$' "$WORK/PRINTOUT.TXT" || fail "answer key line missing"
grep -q $'^\fQUESTION    ANSWER          MASTER\r$' "$WORK/PRINTOUT.TXT" || fail "no form feed before the key"
[ "$(tr -cd '\f' <"$WORK/PRINTOUT.TXT" | wc -c)" = 1 ] || fail "not exactly one form feed"
mv "$WORK/PRINTOUT.TXT" "$WORK/first.txt"

# The same run again, printed through a command.
tm kill-server 2>/dev/null || true
rm -f "$WORK/QUIZ.DAT" "$WORK/status"
echo "export MARVENT_PRINTER='|cat > other.txt'" >"$WORK/env.sh"
start 80 25
append_and_print
[ ! -e "$WORK/PRINTOUT.TXT" ] || fail "PRINTOUT.TXT written although MARVENT_PRINTER names a command"
cmp -s "$WORK/first.txt" "$WORK/other.txt" || fail "the command received other bytes than the file"

# Once more into a PDF.
tm kill-server 2>/dev/null || true
rm -f "$WORK/QUIZ.DAT" "$WORK/status"
echo "export MARVENT_PRINTER=test.pdf" >"$WORK/env.sh"
start 80 25
append_and_print
pdfinfo "$WORK/test.pdf" | grep -q '^Pages: *1$' || fail "the test's PDF has not the test's page alone"
pdfinfo "$WORK/test-KEY.pdf" | grep -q '^Pages: *1$' || fail "the key's PDF has not the key's page"
pdftotext -layout "$WORK/test.pdf" - | grep -q 'QUESTION' && fail "the test's PDF holds the key"
pdftotext -layout "$WORK/test-KEY.pdf" - | head -1 | grep -q '^ANSWER KEY' || fail "the key's PDF is not headed ANSWER KEY"
pdfinfo "$WORK/test.pdf" | grep -q '^Title: *ARITHMETIC$' || fail "the PDF is not titled by the subject"
pdftotext -layout "$WORK/test.pdf" - | grep -q 'WHAT IS 2 + 2?' || fail "the question is not text in the PDF"
[ ! -e "$WORK/PRINTOUT.TXT" ] || fail "PRINTOUT.TXT written although MARVENT_PRINTER names a PDF"
echo PASS
