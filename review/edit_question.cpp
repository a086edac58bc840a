#include "review/edit_question.h"

#include <string>

#include "codepage/format_number.h"
#include "program/record_routines.h"
#include "quiz/answer_letter.h"
#include "review/review_questions.h"

namespace marvent {

namespace {

void drawQuestionScreen(Program& p) {
    Console& c = p.console;
    const WorkingSet& w = p.workingSet;
    c.clearScreen();
    c.writeLineAt(6, 31, "QUESTION # " + formatNumber(questionNumber(p.currentRecord)));
    // A changed line longer than the rest of its row starts on the row below, where the next rows of the
    // screen cover it.
    for (int k = 1; k <= 8; ++k) {
        c.writeAt(8 + k, 1, std::to_string(k));
        c.writeLine(w.field(k));
    }
    c.writeLineAt(18, 35, "9 ANSWER " + w.answer);
    c.writeLineAt(22, 18, "EDIT WHICH FIELD (1-9), RETURN TO ESCAPE ");
    c.moveTo(20, 12);
    c.writeLine("CHANGE WHICH LINE # ?");  // leaves the cursor at row 21, column 1
}

// The digits "1" to "9" name a field; every other key is field number 0.
int fieldNumber(Key key) {
    return !key.extended() && key.ch >= '1' && key.ch <= '9' ? key.ch - '0' : 0;
}

}  // namespace

void editQuestion(Program& p) {
    Console& c = p.console;
    for (;;) {
        drawQuestionScreen(p);
        const int field = fieldNumber(c.waitKey());
        if (field == 0) break;
        if (field == 9) {
            changeAnswer(p);
            continue;
        }
        c.moveTo(23, 1);
        p.workingSet.line(field) = c.readLine(std::to_string(field));
    }
    writeRecord(p, p.currentRecord);
    c.clearScreen();
    continueIn(chooseQuestion);
}

void changeAnswer(Program& p) {
    Console& c = p.console;
    for (;;) {
        c.moveTo(23, 1);
        const std::string entry = c.readLine("9 ANSWER ");
        if (const std::optional<char> letter = acceptedAnswer(entry)) {
            p.workingSet.answer = std::string(1, *letter);
            return;
        }
        c.writeLineAt(23, 14, "    ");
    }
}

}  // namespace marvent
