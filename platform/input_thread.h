// The keyboard: a thread that reads the terminal, decodes keys and hands each one on the moment it is
// typed (trapped presses are taken out there, also while the program is busy). It also reads the blocked
// signals and notices when the terminal goes away. It sleeps in poll() until bytes, a signal, the end of
// the escape wait or a stop request arrive.
#pragma once

#include <functional>
#include <thread>

#include "platform/key_decoder.h"

namespace marvent {

class InputThread {
  public:
    struct Handlers {
        std::function<void(const KeyEvent&)> event;
        std::function<void(int signal)> signal;
        // The terminal is gone (end of input, or an error reading it). Called again every half second
        // until the thread stops, so that the program can see to it that no wait outlasts the terminal.
        std::function<void()> hangup;
    };

    InputThread(int inputFd, int signalFd, KeyDecoder decoder, Handlers handlers);
    ~InputThread() { stop(); }
    InputThread(const InputThread&) = delete;
    InputThread& operator=(const InputThread&) = delete;

    void stop();
    // The errno of a failure to start (no descriptor for the stop request): then no thread runs and no
    // key is read. 0 when it runs.
    int error() const { return error_; }

  private:
    void run();

    const int inputFd_, signalFd_;
    int wake_[2] = {-1, -1};
    int error_ = 0;
    KeyDecoder decoder_;
    Handlers handlers_;
    std::thread thread_;
};

}  // namespace marvent
