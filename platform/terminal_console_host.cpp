/*
 * Runs a command's screens on the real terminal and turns the outcome into an exit status. The
 * session is entered, a console is built on its display and clock, the two are attached, and then
 * the callback works on that console until it returns.
 */
#include "platform/terminal_console_host.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "platform/terminal_session.h"

namespace marvent {

namespace {

class NoPrinter : public PrinterSink {
  public:
    ErrorCode write(std::string_view) override { return ErrorCode::None; }
    ErrorCode lineEnd() override { return ErrorCode::None; }
    ErrorCode flush() override { return ErrorCode::None; }
    ErrorCode finishRun() override { return ErrorCode::None; }
};

}  // namespace

int TerminalConsoleHost::run(const std::function<int(Console&)>& screens, const Ends& ends) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("marvent: needs a terminal on standard input and output\n", stderr);
        return exitCode(ProgramExit::Usage);
    }
    TerminalSession session;
    if (!session.enter()) return exitCode(ProgramExit::Usage);
    NoPrinter printer;
    Console console(session.display(), session.clock(), printer);
    if (!session.attach(console, ends.terminate, ends.hangup, ends.emergencyExit, ends.holdOn))
        return exitCode(ProgramExit::Fatal);
    // Stays 1 when the callback throws a standard exception instead of returning a status.
    int status = 1;
    std::string internalError;
    try {
        status = screens(console);
    } catch (const std::exception& e) {
        internalError = e.what();
    }
    // The terminal is restored first, so that the message below does not land on the alternate
    // screen.
    session.leave();
    if (!internalError.empty()) std::fprintf(stderr, "marvent: internal error: %s\n", internalError.c_str());
    return status;
}

}  // namespace marvent
