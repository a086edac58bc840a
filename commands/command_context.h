// What a command is given: its standard streams, the file system it works in and the environment. Tests
// give string streams, a temporary directory and a faulty or power-loss file system.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "quizfile/file_system.h"

namespace marvent {

class ConsoleHost;

struct CommandContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // Paths given on the command line are opened through it, relative to the current directory.
    FileSystem& files;
    // The value of an environment variable, empty when unset.
    std::function<std::string(const std::string&)> environment = [](const std::string&) { return ""; };
    // The terminal for a command that shows screens; none when standard input or output is no terminal.
    ConsoleHost* console = nullptr;
    // Runs helper program marvent-NAME on the command line the command was given, and gives its exit
    // status (it returns only when the helper could not be started); none where no helper is installed.
    std::function<int(const std::string& name)> runHelper = nullptr;
    // A line typed without being shown (the teacher's kiosk code), after `prompt` on standard error;
    // nothing at the end of input. Tests read it from `in`.
    std::function<std::optional<std::string>(const std::string& prompt)> readSecret =
        [this](const std::string&) -> std::optional<std::string> {
        std::string line;
        if (!std::getline(in, line)) return std::nullopt;
        return line;
    };
};

}  // namespace marvent
