#include "entry/enter_answer.h"

#include <cstdint>
#include <string>

#include "entry/commit_question.h"
#include "entry/enter_question.h"
#include "quiz/answer_letter.h"

namespace marvent {

void enterAnswer(Program& p) {
    Console& c = p.console;
    RecordAccess& r = p.records;
    for (;;) {
        c.moveTo(21, 25);
        // The line's checkpoint comes first: F5 and Enter start over even after a valid letter.
        r.workingSet.answer = c.readLine("ENTER CORRECT ANSWER ");
        if (const std::optional<char> letter = acceptedAnswer(r.workingSet.answer)) {
            r.workingSet.answer = std::string(1, *letter);
            break;
        }
        c.writeLineAt(20, 46, std::string(8, ' '));
    }
    r.workingSet.masterNumber = encodeTwoByte(questionNumber(r.currentRecord));
    commitQuestion(p);
    // F5 is live up to here: a press that reaches this checkpoint redoes the question just stored, and
    // its next commit stores it again at the same record.
    c.checkpoint();
    c.traps().disable(TrapKey::F5);
    ++r.currentRecord;
    continueIn(enterQuestion);
}

}  // namespace marvent
