/*
 * Finds the command named by the first argument, lets its entry define the options, parses the
 * rest and runs it. Both the dispatch and the help summaries walk the shared list of entries, so a
 * new entry shows up in both. Parse errors and a helper that cannot be started become a message
 * and an exit status here.
 */
#include "commands/commands.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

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
    // One column for every summary, the program's own entry first; a summary too long for 80 columns goes
    // on on lines of its own under it.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"marvent", "with no command: the full-screen program, in the current directory"}};
    for (const CommandEntry& entry : commandEntries())
        entries.emplace_back("marvent " + entry.name, entry.summary);
    // Two blanks before the name and at least two after it: a longest name of 16 characters puts
    // the summaries at column 20, with 60 characters to a line.
    std::size_t column = 0;
    for (const auto& [name, summary] : entries) column = std::max(column, name.size() + 4);
    std::string out;
    for (const auto& [name, summary] : entries) {
        std::string line = "  " + name;
        std::size_t at = 0;
        while (at < summary.size()) {
            line.resize(column, ' ');
            std::size_t end = summary.size();
            if (column + end - at > 80) end = summary.rfind(' ', at + 80 - column);
            // Without a blank to break at, the rest goes out whole, even past 80 columns; this
            // also keeps the loop moving forward.
            if (end == std::string::npos || end <= at) end = summary.size();
            line += summary.substr(at, end - at);
            out += line + "\n";
            line.clear();
            // Steps over the blank at the break.
            at = end + (end < summary.size());
        }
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
        // Shifted by one so that the command's name stands where the parser expects the program's
        // name.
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
