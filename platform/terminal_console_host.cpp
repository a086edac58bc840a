#include "platform/terminal_console_host.h"

#include <unistd.h>

#include <cstdio>
#include <exception>

#include "platform/command_line.h"
#include "platform/terminal_session.h"

namespace marvent {

namespace {

class NoPrinter : public PrinterSink {
  public:
    int write(std::string_view) override { return 0; }
    int lineEnd() override { return 0; }
    int flush() override { return 0; }
    int finishRun() override { return 0; }
};

}  // namespace

int TerminalConsoleHost::run(const std::function<int(Console&)>& screens, const Ends& ends) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("marvent: needs a terminal on standard input and output\n", stderr);
        return kExitUsage;
    }
    TerminalSession session;
    if (!session.enter()) return kExitUsage;
    NoPrinter printer;
    Console console(session.display(), session.clock(), printer);
    session.attach(console, ends.terminate, ends.hangup, ends.emergencyExit);
    int status = 1;
    std::string internalError;
    try {
        status = screens(console);
    } catch (const std::exception& e) {
        internalError = e.what();
    }
    session.leave();
    if (!internalError.empty()) std::fprintf(stderr, "marvent: internal error: %s\n", internalError.c_str());
    return status;
}

}  // namespace marvent
