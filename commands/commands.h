// marvent COMMAND [options]: the commands beside the console program, each a function from its arguments
// to standard output, standard error and an exit status.
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace marvent {

// Whether `word` names a command (import, export, ...).
bool isCommandName(std::string_view word);

// Runs `argv[1]` as a command with the rest of the arguments; the exit status.
int runCommand(int argc, const char* const* argv, CommandContext& context);

// The lines that `marvent --help` shows for the commands, one "  name   summary" line each.
std::string commandSummaries();

}  // namespace marvent
