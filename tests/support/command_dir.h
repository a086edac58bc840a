// A command run as the user runs it, in a real temporary directory: arguments in; exit status, standard
// output, standard error and the directory's files out. The one command folder of the tests.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "quizfile/file_system.h"

namespace marvent::test {

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

using Environment = std::map<std::string, std::string>;

// `marvent ARGS...` over `files`, with `input` on standard input, `environment` as the variables it finds
// set and `host` as its terminal (none: no terminal).
CommandResult runCommandIn(FileSystem& files, const std::vector<std::string>& args,
                           const std::string& input = "", const Environment& environment = {},
                           ConsoleHost* host = nullptr);

class CommandDir {
  public:
    // A new directory "PREFIX-XXXXXX", removed at the end.
    explicit CommandDir(const std::string& prefix = "marvent-command");
    // A directory that exists, left in place (several processes on one directory).
    struct Existing {
        std::filesystem::path path;
    };
    explicit CommandDir(const Existing& existing);
    ~CommandDir();
    CommandDir(const CommandDir&) = delete;
    CommandDir& operator=(const CommandDir&) = delete;

    // Writes `bytes` as `name`, with `mode` when one is set.
    void write(const std::string& name, std::string_view bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names in the folder `sub` (this directory when empty), sorted; none when it is missing.
    std::vector<std::string> names(const std::string& sub = "") const;

    // `marvent ARGS...` here, as runCommandIn runs it.
    CommandResult run(const std::vector<std::string>& args, const std::string& input = "") const {
        return runCommandIn(*files, args, input, environment);
    }

    std::filesystem::path path;
    std::unique_ptr<FileSystem> files;
    Environment environment;                     // what the commands find set
    std::optional<std::filesystem::perms> mode;  // given to every file written

  private:
    bool owns_ = true;
};

}  // namespace marvent::test
