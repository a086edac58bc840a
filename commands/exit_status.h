// What a command's exit status tells a script.
#pragma once

namespace marvent {

enum class ExitStatus : int {
    Done = 0,          // done (also after --skip-bad skipped some)
    InputFault = 1,    // an input or the question file is at fault; nothing written
    Usage = 2,         // a bad command line
    FileUnusable = 3,  // a file could not be used: locked, no permission, an I/O error; nothing written
    ErrorsLeft = 4,    // check --repair: errors that no repair can mend are left
};

inline int exitCode(ExitStatus s) {
    return static_cast<int>(s);
}

}  // namespace marvent
