// The signals the program answers (end requests, hang-up, window changes, stop and continue) are blocked
// in every thread and read from a descriptor by the input thread, so no handler runs inside the program.
// Made before any thread starts; broken-pipe is ignored so that a failing print command shows as an error.
#pragma once

#include <initializer_list>

namespace marvent {

class SignalSource {
public:
    explicit SignalSource(std::initializer_list<int> signals);
    ~SignalSource();
    SignalSource(const SignalSource&) = delete;
    SignalSource& operator=(const SignalSource&) = delete;

    int fd() const { return fd_; }
    // The next signal waiting on `fd`, or 0.
    static int next(int fd);

private:
    int fd_ = -1;
};

}  // namespace marvent
