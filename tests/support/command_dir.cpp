/*
 * Runs the program's commands inside the test process, with string streams in place of the
 * standard ones. A CommandDir opens a FileSystem on its directory when built, and that is what the
 * commands work through. Its own write, read, exists and names go straight to the disk instead, so
 * a test prepares and inspects files independently of that FileSystem.
 */
#include "tests/support/command_dir.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "commands/commands.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {

namespace fs = std::filesystem;

CommandResult runCommandIn(FileSystem& files, const std::vector<std::string>& args, const std::string& input,
                           const Environment& environment, ConsoleHost* host) {
    // The pointers borrow from `args`, which outlives the call.
    std::vector<const char*> argv = {"marvent"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::istringstream in(input);
    std::ostringstream out, err;
    CommandContext context{in,
                           out,
                           err,
                           files,
                           [&environment](const std::string& name) {
                               const auto it = environment.find(name);
                               return it == environment.end() ? std::string() : it->second;
                           },
                           host};
    CommandResult r;
    r.status = runCommand(static_cast<int>(argv.size()), argv.data(), context);
    r.out = out.str();
    r.err = err.str();
    return r;
}

CommandDir::CommandDir(const std::string& prefix) : path(makeTempDir(prefix)) {
    files = openWorkingDirectory(path.string());
}

CommandDir::CommandDir(const Existing& existing) : path(existing.path), owns_(false) {
    files = openWorkingDirectory(path.string());
}

CommandDir::~CommandDir() {
    // Members are destroyed only after this body, so without the reset the FileSystem would
    // outlast its directory.
    files.reset();
    if (!owns_) return;
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void CommandDir::write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream above is a temporary, closed by now, so a mode without write permission does not
    // hinder this write.
    if (mode) fs::permissions(path / name, *mode);
}

std::string CommandDir::read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    // A file that cannot be opened gives an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool CommandDir::exists(const std::string& name) const {
    return fs::exists(path / name);
}

std::vector<std::string> CommandDir::names(const std::string& sub) const {
    std::vector<std::string> out;
    if (!fs::exists(path / sub)) return out;
    for (const auto& e : fs::directory_iterator(path / sub)) out.push_back(e.path().filename().string());
    // directory_iterator promises no order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace marvent::test
