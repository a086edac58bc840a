// The program-wide state: the console services, the question file's records and the values that last the
// whole run. Actions are functions of it; nothing is global, so tests can run many programs side by side.
#pragma once

#include <string>

#include "console/console.h"
#include "quizfile/record_access.h"

namespace marvent {

struct Services {
    Display& display;
    Clock& clock;
    PrinterSink& printer;
    FileSystem& files;
};

struct Program {
    // `mainMenu` is where the actions end (the file routines continue there).
    Program(const Services& services, Action mainMenu);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Console console;
    RecordAccess records;
    bool colourMonitor = false;
    bool headerPointerTried = false;  // see appendQuestions
    std::string testSubject;
};

// Runs the program from `first` (its start-up) to its end and gives the exit status.
int runProgram(Program& program, Action first);

}  // namespace marvent
