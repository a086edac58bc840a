// The real terminal on standard input and output: raw mode, the alternate screen, autowrap off and the
// cursor shown while the program runs; everything as it was found on every way out, a crash signal
// included. Writes are serialised, so the display and the input thread's beep never interleave.
#pragma once

#include <termios.h>

#include <atomic>
#include <mutex>
#include <string_view>

namespace marvent {

class Terminal {
  public:
    struct Size {
        int rows;
        int columns;
    };

    Terminal(int inputFd, int outputFd) : in_(inputFd), out_(outputFd) {}
    ~Terminal() { leave(); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Saves the terminal's state and sets it up for the program. False when it is not a terminal.
    bool enter();
    // Restores the state found by enter(): termios, main screen, autowrap, cursor shown, colours reset.
    // Safe to call more than once and from any thread.
    void leave();
    // Around a stop from outside (SIGTSTP): the user's terminal back while stopped, the program's after.
    void suspend();
    void resume();

    // Writes all of `bytes`; false (and nothing more is written) once the terminal is gone.
    bool write(std::string_view bytes);
    // The terminal went away (hang-up): nothing more is written to it.
    void markGone() { gone_.store(true); }
    bool gone() const { return gone_.load(); }

    Size size() const;  // 25x80 when the terminal does not say
    int inputFd() const { return in_; }

  private:
    bool writeLocked(std::string_view bytes);
    void applyProgramState();
    void restoreUserState();

    const int in_, out_;
    termios saved_{};
    std::mutex mutex_;
    bool entered_ = false;
    bool suspended_ = false;
    std::atomic<bool> gone_{false};
};

}  // namespace marvent
