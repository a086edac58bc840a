/*
 * Parses a helper's command line, then runs the work that `define` returned and turns its result
 * into the exit status.
 */
#include "scanwork/helper_start.h"

#include <iostream>

#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "quizfile/file_system.h"

namespace marvent {

int helperMain(int argc, char** argv,
               const std::function<std::function<int(CommandContext&)>(CLI::App&)>& define) {
    if (argc < 2) {
        Diagnostics(std::cerr).error("this helper is run by marvent");
        return exitCode(ExitStatus::Usage);
    }
    CLI::App app("", std::string("marvent ") + argv[1]);
    auto run = define(app);
    try {
        // Shifted by one so that the command's name stands where the parser expects the program's
        // name, and is not taken for an argument.
        app.parse(argc - 1, argv + 1);
    } catch (const CLI::ParseError& e) {
        Diagnostics(std::cerr).error(std::string(argv[1]) + ": " + e.what());
        return exitCode(ExitStatus::Usage);
    }
    auto files = openWorkingDirectory(".");
    // The context refers to *files, so `files` has to outlive the run. An unset variable reads as
    // an empty string.
    CommandContext context{std::cin, std::cout, std::cerr, *files, [](const std::string& name) {
                               const char* v = std::getenv(name.c_str());
                               return std::string(v ? v : "");
                           }};
    const int status = run(context);
    // Buffered output may fail only when written out, so the flush comes before the test. A failed
    // stream overrides the command's own status.
    std::cout.flush();
    return std::cout.fail() ? exitCode(ExitStatus::FileUnusable) : status;
}

}  // namespace marvent
