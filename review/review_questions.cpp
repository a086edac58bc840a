#include "review/review_questions.h"

#include "program/record_routines.h"

#include "review/browse_records.h"
#include "review/edit_entry.h"
#include "review/edit_question.h"

namespace marvent {

namespace {
constexpr const char* kEditPrompt = "EDIT: (QUESTION #, B TO BROWSE, OR RETURN TO ESCAPE) ";
}  // namespace

void reviewQuestions(Program& p) {
    openQuizFile(p);
    p.console.clearScreen();
    continueIn(chooseQuestion);
}

void chooseQuestion(Program& p) {
    Console& c = p.console;
    c.moveTo(10, 13);
    for (;;) {
        const EditEntry entry = editEntryChoice(c.readValue(kEditPrompt, ValueKind::Text).text);
        switch (entry.choice) {
            case EditChoice::ReturnToMenu:
                p.records.closeAndReturnToMenu();
            case EditChoice::Browse:
                continueIn(browseRecords);
            case EditChoice::BeyondFile:
                reportFileLengthExceeded(p);
            case EditChoice::AskAgain:
                // Record 1 is the header: it is never opened as a question.
                c.writeLine();
                c.writeLine("Redo from start");
                continue;
            case EditChoice::Record:
                break;
        }
        p.currentRecord = entry.record;
        // The end record is never offered: the last question is record endRecord - 1.
        if (p.currentRecord > p.header.endRecord - 1) reportFileLengthExceeded(p);
        readRecordGuarded(p, p.currentRecord);
        continueIn(editQuestion);
    }
}

}  // namespace marvent
