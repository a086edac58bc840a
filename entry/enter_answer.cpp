#include "entry/enter_answer.h"

#include <cstdint>
#include <string>

#include "entry/commit_question.h"
#include "entry/enter_question.h"
#include "quiz/answer_letter.h"

namespace marvent {

void enterAnswer(Program& p) {
    Console& c = p.console;
    for (;;) {
        c.moveTo(21, 25);
        // The line's checkpoint comes first: F5 and Enter start over even after a valid letter.
        p.workingSet.answer = c.readLine("ENTER CORRECT ANSWER ");
        if (const std::optional<char> letter = acceptedAnswer(p.workingSet.answer)) {
            p.workingSet.answer = std::string(1, *letter);
            break;
        }
        c.writeLineAt(20, 46, std::string(8, ' '));
    }
    p.workingSet.masterNumber = encodeTwoByte(questionNumber(p.currentRecord));
    commitQuestion(p);
    // F5 is live up to here: a press that reaches this checkpoint redoes the question just stored, and
    // its next commit stores it again at the same record.
    c.checkpoint();
    c.traps().disable(TrapKey::F5);
    ++p.currentRecord;
    continueIn(enterQuestion);
}

}  // namespace marvent
