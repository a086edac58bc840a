#include "commands/command_registry.h"

#include "commands/check.h"
#include "commands/export_command.h"
#include "commands/grade_command.h"
#include "commands/import_command.h"
#include "commands/print_command.h"
#include "commands/take_command.h"
#include "commands/versions_command.h"

namespace marvent {

// Each command's file gives its spec; the list fixes the order of --help.
const std::vector<CommandSpec>& commandSpecs() {
    static const std::vector<CommandSpec> specs = {
        importCommand(),   exportCommand(), printCommand(), checkCommand(),
        versionsCommand(), takeCommand(),   gradeCommand(),
    };
    return specs;
}

}  // namespace marvent
