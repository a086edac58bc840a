#include "review/review_questions.h"

#include "shell/main_menu.h"

namespace marvent {

void reviewQuestions(Program& p) {
    p.console.checkpoint();
    continueIn(showMainMenu);
}

}  // namespace marvent
