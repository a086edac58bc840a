#include "print/print_questions.h"

#include <cstdint>

#include "print/answer_key.h"
#include "print/end_of_list.h"
#include "print/heading_setup.h"
#include "print/page_heading.h"
#include "program/record_routines.h"
#include "quiz/page_layout.h"
#include "quiz/quiz_codec.h"

namespace marvent {

namespace {

constexpr std::int16_t kLastTestRecord = 201;  // question 200

// The number line and the eight whole 79-character lines, blank ones included: always nine lines.
void printQuestion(Program& p, std::int16_t record) {
    printLines(p, questionBlock(questionOfRecord(record), questionOf(p.workingSet)));
}

// Any key goes on, an extended one too; F10 is taken out by its trap before it gets here.
[[noreturn]] void waitForPaper(Program& p) {
    Console& c = p.console;
    c.clearScreen();
    c.writeLineAt(10, 15, "WHEN THE PRINTER HAS FINISHED PRINTING THE TEST");
    c.writeLineAt(12, 12, "POSITION PRINTER PAPER AT TOP OF PAGE AND PRESS ANY KEY");
    while (!c.pollKey()) {
    }
    continueIn(printAnswerKey);
}

}  // namespace

void printTest(Program& p) {
    Console& c = p.console;
    Printer& out = c.printer();
    openQuizFile(p);
    setUpTestHeading(p);

    c.clearScreen();
    int pageNumber = 0;
    c.writeLineAt(10, 28, "TEST IS NOW BEING PRINTED");
    c.present();  // on the terminal at once, not only at the next frame

    out.beginRun(p.testSubject);
    int headingLines = printPageHeading(p, pageNumber);
    // A file without an end record among these records goes on to the paper prompt all the same.
    for (std::int16_t r = 2; r <= kLastTestRecord; ++r) {
        p.currentRecord = r;
        readRecordGuarded(p, p.currentRecord);
        if (atEndOfList(p, r)) break;
        printQuestion(p, r);
        // A longer heading takes its extra lines out of the break, so every page stays 66 lines.
        if (questionOfRecord(r) % kQuestionsPerPage == 0) {
            printPageBreak(p, testPageBreak(headingLines));
            headingLines = printPageHeading(p, pageNumber);
        }
    }
    // The printer is told to have finished only once the destination has taken the whole test: a command
    // that could not start or has failed is reported now, not after the paper is set.
    out.settle();
    waitForPaper(p);
}

}  // namespace marvent
