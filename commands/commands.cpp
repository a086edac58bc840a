#include "commands/commands.h"

#include <memory>
#include <sstream>

#include "commands/command_registry.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "quizfile/helper_process.h"

namespace marvent {

bool isCommandName(std::string_view word) {
    for (const CommandEntry& entry : commandEntries())
        if (entry.name == word) return true;
    return false;
}

std::string commandSummaries() {
    std::string out;
    for (const CommandEntry& entry : commandEntries()) {
        // The column of the program's own entry, "  marvent      with no command: ...".
        std::string name = "  marvent " + entry.name + "  ";
        if (name.size() < 15) name.resize(15, ' ');
        out += name + entry.summary + "\n";
    }
    return out;
}

int runCommand(int argc, const char* const* argv, CommandContext& context) {
    const CommandEntry* entry = nullptr;
    for (const CommandEntry& s : commandEntries())
        if (argc > 1 && s.name == argv[1]) entry = &s;
    Diagnostics diagnostics(context.err);
    if (!entry) {
        diagnostics.error("unknown command; see marvent --help");
        return exitCode(ExitStatus::Usage);
    }
    CLI::App app(entry->summary, "marvent " + entry->name);
    app.set_help_flag("-h,--help", "show this text and exit");
    auto run = entry->define(app);
    try {
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::CallForHelp&) {
        context.out << app.help();
        return exitCode(ExitStatus::Done);
    } catch (const CLI::ParseError& e) {
        diagnostics.error(entry->name + ": " + e.what());
        context.err << "Run 'marvent " << entry->name << " --help' for the options.\n";
        return exitCode(ExitStatus::Usage);
    }
    try {
        return run(context);
    } catch (const HelperUnavailable& e) {
        diagnostics.error(entry->name + ": " + e.what());
        return exitCode(ExitStatus::FileUnusable);
    }
}

}  // namespace marvent
