// The command line: no arguments runs the program; --help and --version print and end; anything else is
// a usage error.
#pragma once

#include <string>

namespace marvent {

struct CommandLine {
    enum Action { Run, Help, Version, Usage } action = Run;
    std::string text;  // what to print: on standard output for Help and Version, on standard error for Usage
};

CommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace marvent
