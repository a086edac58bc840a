// The report for an error that nothing handles, and the orderly end of the process.
#pragma once

#include "console/source_location.h"
#include <string_view>

namespace marvent {

class Console;

namespace error {
inline constexpr int kIllegalFunctionCall = 5, kOverflow = 6, kOutOfMemory = 7, kOutOfStringSpace = 14;
inline constexpr int kDeviceTimeout = 24, kDeviceFault = 25, kOutOfPaper = 27;
inline constexpr int kBadFileNameOrNumber = 52, kFileNotFound = 53, kBadFileMode = 54, kFileAlreadyOpen = 55;
inline constexpr int kDeviceIOError = 57, kDiskFull = 61, kInputPastEnd = 62, kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64, kTooManyFiles = 67, kDeviceUnavailable = 68, kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71, kDiskMediaError = 72, kPathFileAccessError = 75, kPathNotFound = 76;
}  // namespace error

// Exit statuses of the process.
inline constexpr int kExitNormal = 0, kExitFatal = 1, kExitBreak = 130;

// The message of an error code; "Unprintable error" for a code without one.
std::string_view errorMessage(int code);
// "hhhh:hhhh": where the failing step stands in the program's source.
std::string formatLocation(const SourceLocation& where);

// Writes the report (message, " in module MARVENT  at address ", location), closes every open file,
// waits for a key and ends the process with exit status 1.
[[noreturn]] void fatalError(Console& console, int code,
                             const SourceLocation& where = SourceLocation::current());
// The end of a report: files closed, "Hit any key to return to system", a key, exit with `status`.
[[noreturn]] void endAfterReport(Console& console, int status);
// Closes every open file, stops watching the trapped keys, leaves the screen as it is, exit status 0.
[[noreturn]] void exitProgram(Console& console);

}  // namespace marvent
