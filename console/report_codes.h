// The codes of the fatal report, each with its message, and the exit statuses of the console program.
#pragma once

#include <string_view>

namespace marvent {

enum class ErrorCode : int {
    None = 0,  // no failure (a printer destination's answer when all went well)
    IllegalFunctionCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    OutOfStringSpace = 14,
    DeviceTimeout = 24,
    DeviceFault = 25,
    OutOfPaper = 27,
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIOError = 57,
    DiskFull = 61,
    InputPastEnd = 62,
    BadRecordNumber = 63,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    PermissionDenied = 70,
    DiskNotReady = 71,
    DiskMediaError = 72,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// The message of an error code; "Unprintable error" for a code without one (None among them).
std::string_view errorMessage(ErrorCode code);

// How the console program ends: the process's exit status.
enum class ProgramExit : int {
    Normal = 0,        // END, F10
    Fatal = 1,         // after the fatal report
    Usage = 2,         // a bad command line, or no terminal to run on
    HungUp = 129,      // the terminal went away (SIGHUP, end of input): 128 and the signal's number
    Break = 130,       // Ctrl+C or Ctrl+Break while a line is typed
    Terminated = 143,  // SIGTERM: 128 and the signal's number
};

constexpr int exitCode(ProgramExit e) {
    return static_cast<int>(e);
}

}  // namespace marvent
