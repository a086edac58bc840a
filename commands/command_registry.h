// Each command registers itself in its own file: its name, a one-line summary and a function that adds
// its options to a CLI11 subcommand and gives the function that runs it once they are parsed.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "commands/command_context.h"

namespace marvent {

struct CommandEntry {
    std::string name;
    std::string summary;
    // Adds the options to `app` (bound to variables it owns) and returns what runs the command.
    std::function<std::function<int(CommandContext&)>(CLI::App& app)> define;
};

// -f,--file: the question file a command works on, the one reading of it for every command.
CLI::Option* addQuestionFileOption(CLI::App& app, std::string& file);

// FORMAT: the exchange format that import reads and export writes.
CLI::Option* addFormatArgument(CLI::App& app, std::string& format);

// The commands, in the order --help lists them.
const std::vector<CommandEntry>& commandEntries();

}  // namespace marvent
