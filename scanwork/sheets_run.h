// The work of `marvent sheets`: the answer sheets of a test's versions as one PDF.
#pragma once

#include "commands/sheet_commands.h"

namespace marvent {

int runSheets(CommandContext& context, const SheetsOptions& options);

}  // namespace marvent
