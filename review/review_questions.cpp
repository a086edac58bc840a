#include "review/review_questions.h"

#include "review/browse_records.h"
#include "review/edit_entry.h"
#include "review/edit_question.h"

namespace marvent {

namespace {
constexpr const char* kEditPrompt = "EDIT: (QUESTION #, B TO BROWSE, OR RETURN TO ESCAPE) ";
}  // namespace

void reviewQuestions(Program& p) {
    p.records.openQuizFile();
    p.console.clearScreen();
    continueIn(chooseQuestion);
}

void chooseQuestion(Program& p) {
    Console& c = p.console;
    RecordAccess& r = p.records;
    c.moveTo(10, 13);
    for (;;) {
        const EditEntry entry = editEntryChoice(c.readValue(kEditPrompt, ValueKind::Text).text);
        switch (entry.choice) {
            case EditChoice::ReturnToMenu:
                r.closeAndReturnToMenu();
            case EditChoice::Browse:
                continueIn(browseRecords);
            case EditChoice::BeyondFile:
                r.reportFileLengthExceeded();
            case EditChoice::AskAgain:
                // Record 1 is the header: it is never opened as a question.
                c.writeLine();
                c.writeLine("Redo from start");
                continue;
            case EditChoice::Record:
                break;
        }
        r.currentRecord = entry.record;
        // The end record is never offered: the last question is record endRecord - 1.
        if (r.currentRecord > r.endRecord - 1) r.reportFileLengthExceeded();
        r.readRecordGuarded();
        continueIn(editQuestion);
    }
}

}  // namespace marvent
