// The start of a helper program: the command line parsed with the command's own options, then its work
// run with the real machine's standard streams and file system.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

#include "commands/command_context.h"

namespace marvent {

// argv[1] is the command's name, as marvent was given it. `define` adds the options and gives the work.
int helperMain(int argc, char** argv,
               const std::function<std::function<int(CommandContext&)>(CLI::App&)>& define);

}  // namespace marvent
