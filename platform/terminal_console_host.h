// The console host of the real machine: the terminal session of the console program, for a command that
// shows screens. Nothing is printed: the printer stream of such a console goes nowhere.
#pragma once

#include "commands/console_host.h"

namespace marvent {

class TerminalConsoleHost : public ConsoleHost {
  public:
    // Status 2 (with a message) when standard input or output is no terminal.
    int run(const std::function<int(Console&)>& screens, const Ends& ends) override;
};

}  // namespace marvent
