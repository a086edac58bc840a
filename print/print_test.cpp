#include "print/print_test.h"

#include "program/record_routines.h"

#include <cstdint>

#include "console/format_number.h"
#include "print/answer_key.h"
#include "print/end_of_list.h"
#include "print/page_heading.h"
#include "print/test_heading.h"

namespace marvent {

namespace {

constexpr int kQuestionsPerPage = 6;
constexpr std::int16_t kLastTestRecord = 201;  // question 200

// The number line and the eight whole 79-character lines, blank ones included: always nine lines.
void printQuestion(Program& p, std::int16_t record) {
    Printer& out = p.console.printer();
    out.write(" #");
    out.writeLine(formatNumber(questionNumber(record)));
    for (int k = 1; k <= 8; ++k) out.writeLine(p.workingSet.line(k));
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
    openQuizFile(p);
    setUpTestHeading(p);

    c.clearScreen();
    int pageNumber = 0;
    c.writeLineAt(10, 28, "TEST IS NOW BEING PRINTED");
    c.present();  // on the terminal at once, not only at the next frame

    printPageHeading(p, pageNumber);
    // A file without an end record among these records goes on to the paper prompt all the same.
    for (std::int16_t r = 2; r <= kLastTestRecord; ++r) {
        p.currentRecord = r;
        readRecordGuarded(p, p.currentRecord);
        if (atEndOfList(p, r)) break;
        printQuestion(p, r);
        if (questionNumber(r) % kQuestionsPerPage == 0) {
            printPageBreak(p);
            printPageHeading(p, pageNumber);
        }
    }
    waitForPaper(p);
}

}  // namespace marvent
