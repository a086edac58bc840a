#include "commands/command_registry.h"

#include "commands/check.h"
#include "commands/collect_command.h"
#include "commands/export_command.h"
#include "commands/grade_command.h"
#include "commands/import_command.h"
#include "commands/print_command.h"
#include "commands/sheet_commands.h"
#include "commands/sitting_command.h"
#include "commands/take_command.h"
#include "commands/versions_command.h"

namespace marvent {

// Each command's file gives its entry; the list fixes the order of --help.
const std::vector<CommandEntry>& commandEntries() {
    static const std::vector<CommandEntry> entries = {
        importCommand(),   exportCommand(),  printCommand(), checkCommand(),
        versionsCommand(), sittingCommand(), takeCommand(),  collectCommand(),
        gradeCommand(),    sheetsCommand(),  scanCommand(),
    };
    return entries;
}

}  // namespace marvent
