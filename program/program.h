// The program-wide state: the console services, the question files, and the values that last the whole
// run (the record buffer, the working set, the current record and the header values of the question file,
// the colour answer, the test subject). Actions are functions of it; nothing is global, so tests can run
// many programs side by side.
#pragma once

#include <string>

#include "console/console.h"
#include "program/question_files.h"
#include "quizfile/record_layout.h"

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
    Records records;
    // The question file's record state; nothing clears it between actions. The record routines
    // (program/record_routines.h) read into and write from the buffer and the working set.
    RecordBuffer recordBuffer{};
    WorkingSet workingSet;
    std::int16_t currentRecord = 0;  // the record the action is at
    HeaderValues header;             // as openQuizFile loaded them
    bool colourMonitor = false;
    bool headerPointerTried = false;  // see appendQuestions
    std::string testSubject;
};

// Runs the program from `first` (its start-up) to its end and gives the exit status.
int runProgram(Program& program, Action first);

}  // namespace marvent
