#include "entry/enter_question.h"

#include <cstdint>
#include <string>

#include "codepage/format_number.h"
#include "entry/enter_answer.h"
#include "program/record_routines.h"

namespace marvent {

void enterQuestion(Program& p) {
    if (p.currentRecord == 1) p.currentRecord = 2;  // a header naming record 1: the first question is in 2
    p.headerPointerTried = false;
    if (p.colourMonitor) p.console.setColours(15, 1, 1);
    startQuestionOver(p);
}

namespace {

// The line end on row 25 scrolls rows 1 to 24 up by one, so the four texts drawn before it are seen one
// row higher; the row-12 marker is drawn after it and stays where it is drawn.
void drawEntryScreen(Program& p) {
    Console& c = p.console;
    c.clearScreen();
    c.writeAt(2, 31, "QUESTION NUMBER ");
    c.writeLine(formatNumber(questionNumber(p.currentRecord)));
    c.writeLineAt(4, 21, "PRESS F10 AND <ENTER> FOR EMERGENCY EXIT");
    c.writeLineAt(6, 16, "ON EMPTY SCREEN, PRESS <ENTER> TO WRITE END RECORD");
    c.writeLineAt(8, 21, "ENTER UP TO 8 LINES OF TEXT AND ANSWERS");
    c.writeLineAt(25, 14, "PRESS F5 & ENTER FOR OOPS! - START OVER FOR CORRECTION");
    c.writeLineAt(12, 80, "|");
}

// Line k (2 to 8) on row 11 + k: the marker moves down to this row, the blanks clear what a long line
// above has spilled at the left of it, and the line is read.
void readTextLine(Program& p, int k) {
    Console& c = p.console;
    const int row = 11 + k;
    c.writeLineAt(row, 80, "|");
    c.writeLineAt(row, 1, std::string(22, ' '));
    c.writeLineAt(row - 1, 80, " ");
    c.moveTo(row, 1);
    p.workingSet.line(k) = c.readLine("");
}

}  // namespace

void startQuestionOver(Program& p) {
    Console& c = p.console;
    c.traps().arm(TrapKey::F5, startQuestionOver);
    c.traps().enable(TrapKey::F5);
    drawEntryScreen(p);
    c.moveTo(12, 1);
    p.workingSet.line1 = c.readLine("");
    if (p.workingSet.line1.empty() || p.workingSet.line1[0] == '0') {
        c.traps().disable(TrapKey::F5);
        finishQuizFile(p, p.currentRecord);
    }
    for (int k = 2; k <= 8; ++k) readTextLine(p, k);
    c.writeLineAt(20, 1, std::string(20, ' '));
    c.writeLineAt(19, 80, " ");
    enterAnswer(p);
}

}  // namespace marvent
