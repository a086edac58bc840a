// MARVENT on the real machine: the terminal, the keyboard thread, the frame pacer, the printer
// destination, the clock and the signals, wired to one Program.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "commands/commands.h"
#include "platform/command_line.h"
#include "codepage/cp437.h"
#include "platform/frame_pacer.h"
#include "platform/input_thread.h"
#include "platform/printer_destination.h"
#include "platform/signals.h"
#include "platform/small_terminal_keys.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "platform/terminal_display.h"
#include "platform/terminfo.h"
#include "quizfile/file_system.h"
#include "shell/end_program.h"
#include "shell/program.h"

namespace marvent {
namespace {

// Whole nanoseconds: the division gives 16,666,666.
constexpr std::chrono::nanoseconds kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

std::string environment(const char* name) {
    // A std::string must not be built from null, so an unset variable reads as an empty one.
    const char* v = std::getenv(name);
    return v ? v : "";
}

TermInfo terminalFacts() {
    // The raw pointers are passed on, so here an unset variable stays distinct from an empty one.
    const auto dirs = termInfoDirectories(std::getenv("TERMINFO"), std::getenv("HOME"), std::getenv("TERMINFO_DIRS"));
    // Without an entry, assume what every terminal of today does: erasing in the current background.
    return loadTermInfo(environment("TERM"), dirs).value_or(TermInfo{true, {}});
}

int runOnTerminal() {
    // Before any thread starts, so that every thread has these signals blocked.
    SignalSource signals({SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT});
    Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
    // On failure this returns before the input thread is made.
    if (!terminal.enter()) {
        std::fputs("marvent: standard input is not a terminal that can be set up\n", stderr);
        return kExitUsage;
    }
    TermInfo facts = terminalFacts();
    TerminalDisplay display(terminal, facts.backColourErase);
    display.resize(terminal.size());
    SystemClock clock;
    PrinterDestination printer(environment("MARVENT_PRINTER"));
    auto files = openWorkingDirectory(".");
    Program program(Services{display, clock, printer, *files});
    KeyTrap& traps = program.console.traps();

    // The pacer's callback only asks the traps for attention; the drawing itself is left to the
    // busy hook set below. afterPresent arms the pacer again, which closes the circle.
    FramePacer pacer(kFramePeriod, [&traps] { traps.requestAttention(); });
    display.afterPresent = [&pacer] { pacer.arm(); };
    traps.setBusyHook([&] { display.present(program.console.screen()); });

    // Passed to the input thread as its signal handler. The signals are blocked and read from a
    // descriptor, so this runs as ordinary code and may do what an asynchronous handler must not.
    const auto onSignal = [&](int sig) {
        switch (sig) {
            case SIGWINCH: display.resize(terminal.size()); break;
            case SIGTSTP:
                // The terminal is given back first, because nothing here runs once the process has
                // stopped. The blocked SIGTSTP does not stop it by itself; SIGSTOP cannot be
                // blocked.
                terminal.suspend();
                raise(SIGSTOP);
                break;
            case SIGCONT:
                // Set up again before drawing; the whole screen is repainted, as other programs
                // may have written on it meanwhile.
                terminal.resume();
                display.repaint();
                break;
            case SIGHUP: traps.requestAction(endOnHangup); break;
            // SIGTERM, SIGINT and SIGQUIT come here.
            default: traps.requestAction(endOnTerminate); break;
        }
    };
    // Made last, since its handlers use the objects above from another thread. facts.keys is moved
    // away here; the colour flag was read earlier.
    InputThread input(terminal.inputFd(), signals.fd(), KeyDecoder(std::move(facts.keys)),
                      InputThread::Handlers{
                          [&](const KeyEvent& e) {
                              // While the notice is shown, presses take a separate route that can
                              // end the program, and refused characters are dropped without a
                              // beep.
                              if (display.showsNotice()) {
                                  if (e.kind == KeyEvent::Press)
                                      deliverWhileNoticeShown(e.key, program.console.keys(), endProgram);
                              } else if (e.kind == KeyEvent::Refused) {
                                  display.beep();
                              } else {
                                  program.console.keys().push(e.key);
                              }
                          },
                          onSignal,
                          [&, hungUp = false]() mutable {
                              // The flag lives in the handler, hence mutable. The first call
                              // requests the end; later calls, half a second apart, push Enter
                              // only while the F10 trap is disabled.
                              if (!hungUp) {
                                  hungUp = true;
                                  traps.requestAction(endOnHangup);
                              } else if (traps.state(TrapKey::F10) == TrapState::Disabled) {
                                  // The end is under way; if it waits in a report for a key that no
                                  // terminal will send any more, this one ends the wait.
                                  program.console.keys().push(Key::character('\r'));
                              }
                          },
                      });

    // Stays 1 if runProgram() throws.
    int status = 1;
    std::string internalError;
    try {
        status = runProgram(program);
    } catch (const std::exception& e) {
        internalError = e.what();
    }
    // The order matters: the input thread is stopped first so that its handlers no longer draw or
    // change the terminal, and the terminal is left before the messages below, so that they appear
    // on the user's normal screen.
    input.stop();
    terminal.leave();
    if (!program.console.lastReport.empty()) {
        std::string line;
        // The report is held in code page 437 and must be converted for stderr.
        appendCp437AsUtf8(program.console.lastReport, line);
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (!internalError.empty()) std::fprintf(stderr, "marvent: internal error: %s\n", internalError.c_str());
    return status;
}

}  // namespace
}  // namespace marvent

int main(int argc, char** argv) {
    using namespace marvent;
    // Commands are tried before the options and the terminal check, so they also work with
    // redirected input and output.
    if (argc > 1 && isCommandName(argv[1])) {
        auto files = openWorkingDirectory(".");
        CommandContext context{std::cin, std::cout, std::cerr, *files,
                               [](const std::string& name) { return environment(name.c_str()); }};
        const int status = runCommand(argc, argv, context);
        // A write error, such as a full disk, may show only when the buffer is flushed, so the
        // flush comes before the test; 3 then replaces the command's own status.
        std::cout.flush();
        return std::cout.fail() ? 3 : status;
    }
    const CommandLine cl = parseCommandLine(argc, argv);
    switch (cl.action) {
        case CommandLine::Help:
        case CommandLine::Version: std::fputs(cl.text.c_str(), stdout); return 0;
        case CommandLine::Usage: std::fputs(cl.text.c_str(), stderr); return kExitUsage;
        case CommandLine::Run: break;
    }
    // Checked after the help and version texts, which can therefore be sent to a file or a pipe.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("marvent: needs a terminal on standard input and output\n", stderr);
        return kExitUsage;
    }
    return runOnTerminal();
}
