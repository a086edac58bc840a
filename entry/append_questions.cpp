#include "entry/append_questions.h"

#include "shell/main_menu.h"

namespace marvent {

void appendQuestions(Program& p) {
    p.console.checkpoint();
    continueIn(showMainMenu);
}

}  // namespace marvent
