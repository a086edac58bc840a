#include "review/review_questions.h"

#include "program/record_routines.h"
#include "review/browse_records.h"
#include "review/edit_entry.h"
#include "review/edit_question.h"

namespace marvent {

namespace {
constexpr const char* kEditPrompt = "EDIT: (QUESTION #, B TO BROWSE, OR RETURN TO ESCAPE) ";

// As for an entry that does not parse: the row left as it is, "Redo from start", the prompt below.
void askAgain(Console& c) {
    c.writeLine();
    c.writeLine("Redo from start");
}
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
            case EditChoice::ReturnToMenu: p.records.closeAndReturnToMenu();
            case EditChoice::Browse: continueIn(browseRecords);
            case EditChoice::BeyondFile: reportFileLengthExceeded(p);
            case EditChoice::AskAgain:
                // Record 1 is the header: it is never opened as a question.
                askAgain(c);
                continue;
            case EditChoice::Record: break;
        }
        // The end record is never offered: the last question is record endRecord - 1.
        if (entry.record > p.header.endRecord - 1) reportFileLengthExceeded(p);
        // A record wholly beyond the end of the file (a header naming an end record past it) holds no
        // question either: shown, it would be zero bytes, and saved, it would grow the file.
        if (entry.record >= 1 && recordBeyondEnd(p, entry.record)) {
            askAgain(c);
            continue;
        }
        p.currentRecord = entry.record;
        readRecordGuarded(p, p.currentRecord);
        continueIn(editQuestion);
    }
}

}  // namespace marvent
