// The codes of the fatal report, each with its message; the exit statuses are console/exit_status.h.
#pragma once

#include <string_view>

#include "console/exit_status.h"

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

}  // namespace marvent
