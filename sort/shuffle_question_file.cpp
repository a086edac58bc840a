#include "sort/shuffle_question_file.h"

#include "shell/main_menu.h"

namespace marvent {

void shuffleQuestionFile(Program& p) {
    p.console.checkpoint();
    continueIn(showMainMenu);
}

}  // namespace marvent
