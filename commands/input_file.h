// An input named on a command line, read whole: a file (under a shared lock) or "-" for standard input.
#pragma once

#include <optional>
#include <string>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

// The bytes of `name`; nothing when it cannot be read, told on standard error, with the status: 1 for a
// missing file, 3 for one that cannot be used.
std::optional<std::string> readInputFile(CommandContext& context, Diagnostics& diagnostics,
                                         const std::string& name, ExitStatus& status);

}  // namespace marvent
