#include "program/program.h"

#include <new>

#include "console/fatal_error.h"

namespace marvent {

Program::Program(const Services& services, Action mainMenu)
    : console(services.display, services.clock, services.printer),
      records(console, services.files, mainMenu) {
    // The print run first: a failure to close a question file ends in a report and does not come back.
    console.closeAllFiles = [this] {
        console.printer().finishRun();
        records.closeAll();
    };
    console.syncFiles = [this] { records.syncFiles(); };
}

namespace {
[[noreturn]] void reportOutOfMemory(Program& p) {
    fatalError(p.console, ErrorCode::OutOfMemory);
}
// An action that returned instead of continuing somewhere: a fault of the program itself.
[[noreturn]] void reportReturnedAction(Program& p) {
    fatalError(p.console, ErrorCode::None);
}
}  // namespace

// The trampoline: every action ends by throwing the action that continues it; the stack is unwound to
// here each time, so its depth is the same at every visit of the menu.
int runProgram(Program& program, Action first) {
    Action next = first;
    for (;;) {
        try {
            next(program);
            next = reportReturnedAction;
        } catch (const ContinueIn& c) {
            next = c.next;
        } catch (const ExitProgram& e) {
            return e.status;
        } catch (const std::bad_alloc&) {
            next = reportOutOfMemory;
        }
    }
}

}  // namespace marvent
