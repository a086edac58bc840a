// The signals the program answers (end requests, hang-up, window changes, stop and continue) are blocked
// in every thread and read from a descriptor by the input thread, so no handler runs inside the program.
// Made before any thread starts; broken-pipe is ignored so that a failing print command shows as an error.
#pragma once

#include <signal.h>

#include <array>

namespace marvent {

// The signals the program answers: end requests, hang-up, window changes, stop and continue.
inline constexpr std::array<int, 7> kAnsweredSignals = {SIGTERM,  SIGHUP,  SIGINT, SIGQUIT,
                                                        SIGWINCH, SIGTSTP, SIGCONT};

class SignalSource {
  public:
    // Blocks kAnsweredSignals in the calling thread (and so in every thread it starts later) and opens the
    // descriptor they are read from.
    SignalSource();
    ~SignalSource();
    SignalSource(const SignalSource&) = delete;
    SignalSource& operator=(const SignalSource&) = delete;

    int fd() const { return fd_; }
    // The errno of a failure to set up (the descriptor could not be made), 0 when it is in place.
    int error() const { return error_; }
    // The next signal waiting on `fd`, or 0.
    static int next(int fd);

  private:
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace marvent
