#include "shell/end_program.h"

#include "console/fatal_error.h"

namespace marvent {

void endProgram(Program& p) {
    Console& c = p.console;
    // F5 belongs to a question being typed; once the end is under way it must not bring the entry back.
    c.traps().disable(TrapKey::F5);
    c.clearScreen();
    c.moveTo(10, 27);
    c.writeLine("PROGRAM MARVENT JUST ENDED");
    c.pause(1.0f);
    c.clearScreen();
    exitProgram(c);
}

}  // namespace marvent
