// marvent check [-f F] [--json] [--repair]: what is wrong with a question file, and with --repair the file
// mended, the old one kept as a backup.
#pragma once

#include <string>

#include "commands/command_context.h"
#include "commands/command_registry.h"
#include "commands/question_file.h"

namespace marvent {

struct CheckOptions {
    std::string file = kDefaultQuizFile;
    bool json = false;
    bool repair = false;
};

// Exit status 0 no errors, 1 errors found (or no such file), 3 the file could not be used, 4 errors left
// after --repair.
int runCheck(CommandContext& context, const CheckOptions& options);

CommandEntry checkCommand();

}  // namespace marvent
