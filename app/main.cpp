// MARVENT on the real machine: a command when the first argument names one, else the console program on
// the terminal session (keyboard thread, frame pacer, clock, signals) with the printer destination.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "commands/commands.h"
#include "commands/diagnostics.h"
#include "menu/main_menu.h"
#include "menu/title_screen.h"
#include "platform/new_files.h"
#include "platform/printer_destination.h"
#include "platform/secret_prompt.h"
#include "platform/standard_output.h"
#include "platform/terminal_console_host.h"
#include "platform/terminal_session.h"
#include "program/end_program.h"
#include "program/program.h"
#include "quizfile/file_system.h"
#include "quizfile/helper_process.h"

namespace marvent {
namespace {

// An unset variable and one set to nothing give the same empty string. The null test is needed
// because a std::string must not be built from a null pointer.
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The order of the locals matters: the program holds references to the session's display and
// clock, the printer and the files, so it is declared after them and destroyed before them.
int runOnTerminal() {
    TerminalSession session;
    if (!session.enter()) return exitCode(ProgramExit::Usage);
    PrinterDestination printer(environment("MARVENT_PRINTER"));
    auto files = openWorkingDirectory(".");
    Program program(Services{session.display(), session.clock(), printer, *files}, showMainMenu);
    // Attaching has to wait until the program exists, since the session is given its console and
    // the functions that end it.
    if (!session.attach(program.console, endOnTerminate, endOnHangup, endProgram))
        return exitCode(ProgramExit::Fatal);

    // Stays 1 when an exception cuts runProgram short before it can return a status.
    int status = 1;
    std::string internalError;
    try {
        status = runProgram(program, titleScreen);
    } catch (const std::exception& e) {
        // The text is copied because the exception object is gone once the handler ends, and it is
        // printed only after the session is left.
        internalError = e.what();
    }
    session.leave();
    if (!internalError.empty()) Diagnostics(std::cerr).error("internal error: " + internalError);
    return status;
}

}  // namespace
}  // namespace marvent

int main(int argc, char** argv) {
    using namespace marvent;
    // Command names are tried before the options, and a command never reaches the terminal check
    // below, so it can run with its input and output redirected.
    if (argc > 1 && isCommandName(argv[1])) {
        removeNewFilesOnSignal();
        auto files = openWorkingDirectory(".");
        TerminalConsoleHost terminal;
        StandardOutput stdoutBuffer;
        std::ostream out(&stdoutBuffer);
        CommandContext context{std::cin,
                               out,
                               std::cerr,
                               *files,
                               [](const std::string& name) { return environment(name.c_str()); },
                               &terminal};
        // A return from execHelper is treated as failure, with the returned string as the reason.
        // std::cout is flushed first because text still in a process's buffers is lost when exec
        // replaces it. argv + 1 drops the program's name, so `marvent NAME a` passes NAME and a.
        context.runHelper = [argc, argv](const std::string& name) {
            std::cout.flush();
            const std::string why = execHelper(name, std::vector<std::string>(argv + 1, argv + argc));
            Diagnostics(std::cerr).error(name + ": " + why);
            return exitCode(ExitStatus::FileUnusable);
        };
        context.readSecret = readSecretLine;
        const int status = runCommand(argc, argv, context);
        // The flush must come before the error check: bytes still in the buffer have not met a
        // full disk or a closed pipe yet, and the command's own status would hide the loss.
        out.flush();
        // A write error takes precedence over the status of the command. For a closed pipe on
        // Linux the result is 128 + 13 = 141.
        if (const int e = stdoutBuffer.error()) {
            // A reader that went away wants no word: the status of a process its SIGPIPE ended.
            if (e == EPIPE) return 128 + SIGPIPE;
            Diagnostics(std::cerr).error(std::string("standard output: ") + std::strerror(e));
            return exitCode(ExitStatus::FileUnusable);
        }
        return status;
    }
    const CommandLine cl = parseCommandLine(argc, argv);
    switch (cl.action) {
        case CommandLine::Help:
        case CommandLine::Version: std::fputs(cl.text.c_str(), stdout); return 0;
        case CommandLine::Usage: std::fputs(cl.text.c_str(), stderr); return exitCode(ProgramExit::Usage);
        // Leaves the switch and goes on to the full-screen program; the other actions have
        // returned by then.
        case CommandLine::Run: break;
    }
    // Both ends are tested, so `marvent < file` and `marvent | cat` each stop here, before any
    // terminal session is set up.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        Diagnostics(std::cerr).error("needs a terminal on standard input and output");
        return exitCode(ProgramExit::Usage);
    }
    return runOnTerminal();
}
