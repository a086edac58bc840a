#include "program/end_program.h"

#include "console/fatal_error.h"

namespace marvent {

namespace {

// exitProgram with another status; a fatal report met while closing keeps its own.
[[noreturn]] void exitWithStatus(Console& c, ProgramExit status) {
    try {
        exitProgram(c);
    } catch (const ExitProgram& e) {
        throw ExitProgram{e.status == exitCode(ProgramExit::Normal) ? exitCode(status) : e.status};
    }
}

[[noreturn]] void closingScreen(Program& p, ProgramExit status) {
    Console& c = p.console;
    // F5 belongs to a question being typed; once the end is under way it must not bring the entry back.
    c.traps().disable(TrapKey::F5);
    // The files first, before the closing pause: an action cut off here (a sort) leaves no scratch file,
    // even when the process is killed during the pause.
    p.records.closeAll();
    c.clearScreen();
    c.writeLineAt(10, 27, "PROGRAM MARVENT JUST ENDED");
    c.pause(1.0f);
    c.clearScreen();
    exitWithStatus(c, status);
}

}  // namespace

void endProgram(Program& p) {
    closingScreen(p, ProgramExit::Normal);
}

void endOnTerminate(Program& p) {
    closingScreen(p, ProgramExit::Terminated);
}

void endOnHangup(Program& p) {
    Console& c = p.console;
    c.traps().disable(TrapKey::F5);
    c.traps().disable(TrapKey::F10);
    exitWithStatus(c, ProgramExit::HungUp);
}

}  // namespace marvent
