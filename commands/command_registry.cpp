/*
 * Holds the one list of commands, which both the dispatch and the help text read, and the argument
 * definitions that commands share.
 */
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
#include "formats/exchange_format.h"

namespace marvent {

// file is bound by reference, so it must outlive the parsing; its value stands as the default when
// -f is not given.
CLI::Option* addQuestionFileOption(CLI::App& app, std::string& file) {
    return app.add_option("-f,--file", file, "the question file (default QUIZ.DAT)");
}

CLI::Option* addFormatArgument(CLI::App& app, std::string& format) {
    // A word outside the known format names fails while parsing.
    return app.add_option("FORMAT", format, "gift, aiken, moodle-xml, csv or json")
        ->required()
        ->check(CLI::IsMember(exchangeFormatNames()))
        ->option_text(" ");
}

// Each command's file gives its entry; the list fixes the order of --help.
const std::vector<CommandEntry>& commandEntries() {
    // Built on the first call and kept, so pointers to its entries stay valid.
    static const std::vector<CommandEntry> entries = {
        importCommand(),   exportCommand(),  printCommand(), checkCommand(),
        versionsCommand(), sittingCommand(), takeCommand(),  collectCommand(),
        gradeCommand(),    sheetsCommand(),  scanCommand(),
    };
    return entries;
}

}  // namespace marvent
