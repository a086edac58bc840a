// The report for an error that nothing handles, and the orderly end of the process.
#pragma once

#include <string>

#include "console/report_codes.h"
#include "console/source_location.h"

namespace marvent {

class Console;

// "hhhh:hhhh": where the failing step stands in the program's source.
std::string formatLocation(const SourceLocation& where);

// Writes the report (message, " in module MARVENT  at address ", location), closes every open file,
// waits for a key and ends the process with exit status 1.
[[noreturn]] void fatalError(Console& console, ErrorCode code,
                             const SourceLocation& where = SourceLocation::current());
// The end of a report: files closed, "Hit any key to return to system", a key, exit with `status`.
[[noreturn]] void endAfterReport(Console& console, ProgramExit status);
// Closes every open file, stops watching the trapped keys, leaves the screen as it is, exit status 0.
[[noreturn]] void exitProgram(Console& console);

}  // namespace marvent
