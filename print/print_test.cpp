#include "print/print_test.h"

#include "shell/main_menu.h"

namespace marvent {

void printTest(Program& p) {
    p.console.checkpoint();
    continueIn(showMainMenu);
}

}  // namespace marvent
