// The terminal set up for one console: the signals blocked and read by the input thread, raw mode and the
// alternate screen, the display that renders the screen model (with the notice on a terminal smaller than
// 80x25), the frame pacer while the program is busy, and the keys handed to the console the moment they
// are typed. Made before any other thread starts; the terminal is restored on every way out. The console
// program and the commands that show screens both run on it.
#pragma once

#include <memory>

#include "console/console.h"
#include "platform/frame_pacer.h"
#include "platform/input_thread.h"
#include "platform/signals.h"
#include "platform/system_clock.h"
#include "platform/terminal.h"
#include "platform/terminal_display.h"
#include "platform/terminfo.h"

namespace marvent {

class TerminalSession {
  public:
    TerminalSession();
    ~TerminalSession() { leave(); }
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Sets the terminal up; false (with a message on standard error) when it is not one that can be, or
    // the signals cannot be watched.
    bool enter();
    Display& display() { return display_; }
    Clock& clock() { return clock_; }
    // From now on keys go to `console`, SIGTERM and SIGINT run `onTerminate` and SIGHUP or the end of input
    // `onHangup` at its next checkpoint; a window change repaints, a stop gives the terminal back meanwhile.
    // While the small-terminal notice hides the screen only F10 (which runs `emergencyExit`) and Ctrl+C
    // reach the console.
    // False (with a message on standard error, the terminal restored) when the keyboard thread cannot
    // start.
    // With `holdOn` (a kiosk), SIGINT, SIGQUIT and SIGTSTP are read and do nothing.
    [[nodiscard]] bool attach(Console& console, Action onTerminate, Action onHangup, Action emergencyExit,
                              bool holdOn = false);
    // Stops the input thread and restores the terminal; then repeats the console's last fatal report, if
    // any, on standard error. Safe to call more than once.
    void leave();

  private:
    SignalSource signals_;
    Terminal terminal_;
    TermInfo facts_;
    TerminalDisplay display_;
    SystemClock clock_;
    Console* console_ = nullptr;
    std::unique_ptr<FramePacer> pacer_;
    std::unique_ptr<InputThread> input_;
};

}  // namespace marvent
