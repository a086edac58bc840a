// A command run as the user runs it, in a real temporary directory: arguments in; exit status, standard
// output, standard error and the directory's files out.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "quizfile/file_system.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {

// Runs a command in-process in a temporary directory made for the test and hands back its exit
// status with what it wrote. A CommandDir opens the directory once and passes the same file system
// to each run, so files written by the test or by an earlier run are there for the next. It cannot
// be copied, so a single owner removes the directory at the end.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

class CommandDir {
  public:
    CommandDir() {
        path = makeTempDir("marvent-command");
        files = openWorkingDirectory(path.string());
    }
    ~CommandDir() {
        // The file system goes first, while the directory it works in still exists.
        files.reset();
        // With an error_code, a failed removal is not thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    CommandDir(const CommandDir&) = delete;
    CommandDir& operator=(const CommandDir&) = delete;

    void write(const std::string& name, std::string_view bytes) const {
        std::ofstream(path / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path / name); }

    // `marvent ARGS...` with `input` on standard input.
    CommandResult run(const std::vector<std::string>& args, const std::string& input = "") const {
        std::vector<const char*> argv = {"marvent"};
        // These pointers reach into args, which outlives the call.
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::istringstream in(input);
        std::ostringstream out, err;
        CommandContext context{in, out, err, *files};
        CommandResult r;
        r.status = runCommand(static_cast<int>(argv.size()), argv.data(), context);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    std::filesystem::path path;
    std::unique_ptr<FileSystem> files;
};

}  // namespace marvent::test
