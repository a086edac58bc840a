// Every exit status of marvent in one table: the console program's, the commands' and a sitting's. The
// statuses of an end asked for from outside are 128 and the signal's number, as a shell reports them.
#pragma once

namespace marvent {

enum class ExitStatus : int {
    Done = 0,          // a command done (also after --skip-bad skipped some)
    Normal = 0,        // the console program ended by END or F10
    InputFault = 1,    // a command: an input or the question file is at fault; nothing written
    Fatal = 1,         // the console program after the fatal report; a sitting left with F10
    Usage = 2,         // a bad command line, or no terminal to run on
    FileUnusable = 3,  // a command: a file could not be used (locked, no permission, I/O); nothing written
    ErrorsLeft = 4,    // check --repair: errors that no repair can mend are left
    HungUp = 129,      // the terminal went away (SIGHUP, end of input)
    Break = 130,       // Ctrl+C or Ctrl+Break while a line is typed
    Terminated = 143,  // SIGTERM
};
// The console program's name for the same table.
using ProgramExit = ExitStatus;

constexpr int exitCode(ExitStatus s) {
    return static_cast<int>(s);
}

}  // namespace marvent
