/*
 * Echo is off for a single getline, and the saved modes return before the result is checked, so
 * end of input restores them too.
 */
#include "platform/secret_prompt.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace marvent {

std::optional<std::string> readSecretLine(const std::string& prompt) {
    std::fputs(prompt.c_str(), stderr);
    std::fflush(stderr);
    termios was{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &was) == 0;
    if (terminal) {
        termios quiet = was;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // Enter still echoes as a line end, so later output starts on a fresh line.
        quiet.c_lflag |= ECHONL;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &was);
    if (!got) return std::nullopt;
    return line;
}

}  // namespace marvent
