#include "review/zero_grade_record.h"

#include "shell/main_menu.h"

namespace marvent {

void zeroGradeRecord(Program& p) {
    p.console.checkpoint();
    continueIn(showMainMenu);
}

}  // namespace marvent
