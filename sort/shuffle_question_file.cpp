#include "sort/shuffle_question_file.h"

#include "sort/draw_order.h"
#include "sort/move_questions.h"
#include "sort/random_source.h"
#include "sort/shuffle_plan.h"

namespace marvent {

void shuffleQuestionFile(Program& p) {
    Console& c = p.console;
    RecordAccess& r = p.records;
    c.clearScreen();
    c.writeAt(10, 26, "PLEASE WAIT FOR PROCESSING");
    c.present();  // on the terminal before the work begins
    r.openScratchFile();
    r.openQuizFile();
    // A file without questions (end record 2, or none named) only has Q.DAT created and deleted.
    if (r.questionCount() > 0) {
        RandomSource random(c.secondsSinceMidnight(), systemEntropy());
        const ShufflePlan plan(drawOrder(r.questionCount(), random));
        scatterToScratch(p, plan);
        gatherIntoReplacement(p, plan);
        r.commitReplacement();
    }
    // Its content is thrown away, so it is deleted before the files are closed and never synced.
    r.deleteScratchFile();
    r.closeAndReturnToMenu();
}

}  // namespace marvent
