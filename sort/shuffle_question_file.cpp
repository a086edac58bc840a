#include "sort/shuffle_question_file.h"

#include "quiz/draw_order.h"
#include "quiz/random_source.h"
#include "quizfile/find_end_record.h"
#include "sort/move_questions.h"
#include "sort/shuffle_plan.h"

namespace marvent {

namespace {

// How many question records the sort moves: those before the end record that the header names. A
// damaged header naming a record that is no end record (a question, or one beyond the file) is not
// trusted, or an end record would be moved among the questions and the file spread over records it does
// not hold: the list ends where the records say.
int questionsToMove(RecordAccess& r) {
    if (r.questionCount() <= 0) return 0;
    return findEndRecord(r) - 2;
}

}  // namespace

void shuffleQuestionFile(Program& p) {
    Console& c = p.console;
    RecordAccess& r = p.records;
    c.clearScreen();
    c.writeAt(10, 26, "PLEASE WAIT FOR PROCESSING");
    c.present();  // on the terminal before the work begins
    // QUIZ.DAT first: a program that finds it locked by another is refused before it creates Q.DAT.
    r.openQuizFile();
    r.openScratchFile();
    // A file without questions (end record 2, or none named) only has Q.DAT created and deleted.
    if (const int questions = questionsToMove(r); questions > 0) {
        RandomSource random(c.secondsSinceMidnight(), systemEntropy());
        const ShufflePlan plan(drawOrder(questions, random));
        scatterToScratch(p, plan);
        gatherIntoReplacement(p, plan);
        r.commitReplacement();
    }
    // Its content is thrown away, so it is deleted before the files are closed and never synced.
    r.deleteScratchFile();
    r.closeAndReturnToMenu();
}

}  // namespace marvent
