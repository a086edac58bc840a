// How one screen or action continues into another. An action never returns: it throws ContinueIn with the
// action to run next, which unwinds whatever was abandoned, and the trampoline (program/program.h) calls it.
#pragma once

#include "console/report_codes.h"

namespace marvent {

struct Program;
using Action = void (*)(Program&);

struct ContinueIn {
    Action next;
};

// The process ends with `status` (exitCode of a ProgramExit for the console program).
struct ExitProgram {
    int status;
};

[[noreturn]] inline void continueIn(Action next) {
    throw ContinueIn{next};
}

}  // namespace marvent
