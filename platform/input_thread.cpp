/*
 * Runs one poll() loop over three descriptors: the stop pipe, the signals and the terminal. Bytes
 * read go through the decoder, and the resulting events go to the handlers on this thread, in the
 * order typed. The loop also keeps the deadline for unfinished sequences, because the decoder has
 * no clock.
 */
#include "platform/input_thread.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "platform/signals.h"

namespace marvent {

namespace {
constexpr int kHangupRepeatMs = 500;
}

InputThread::InputThread(int inputFd, int signalFd, KeyDecoder decoder, Handlers handlers)
    : inputFd_(inputFd), signalFd_(signalFd), decoder_(std::move(decoder)), handlers_(std::move(handlers)) {
    // Without the pipe the thread could never be told to stop.
    if (pipe2(wake_, O_CLOEXEC) != 0) {
        error_ = errno;
        wake_[0] = wake_[1] = -1;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

// Handlers must not call this: the thread would be joining itself. A second call finds nothing to
// join and returns.
void InputThread::stop() {
    if (!thread_.joinable()) return;
    const char b = 0;
    ssize_t ignored = write(wake_[1], &b, 1);
    (void)ignored;
    thread_.join();
    close(wake_[0]);
    close(wake_[1]);
}

void InputThread::run() {
    using Clock = std::chrono::steady_clock;
    bool inputOpen = true;
    Clock::time_point escapeDeadline{};
    std::vector<KeyEvent> events;
    const auto deliver = [&] {
        for (const KeyEvent& e : events) handlers_.event(e);
        events.clear();
    };
    for (;;) {
        // poll() ignores a negative descriptor, so a closed terminal no longer wakes the loop.
        pollfd fds[3] = {
            {wake_[0], POLLIN, 0}, {signalFd_, POLLIN, 0}, {inputOpen ? inputFd_ : -1, POLLIN, 0}};
        int timeout = -1;
        if (!inputOpen) {
            timeout = kHangupRepeatMs;
        } else if (decoder_.waiting()) {
            // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and a busy
            // loop.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(escapeDeadline - Clock::now());
            timeout = static_cast<int>(std::max<long long>(0, left.count()));
        }
        const int n = poll(fds, 3, timeout);
        if (n < 0 && errno != EINTR) return;
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) {
            while (const int sig = SignalSource::next(signalFd_)) handlers_.signal(sig);
        }
        if (inputOpen && fds[2].revents) {
            char buf[512];
            const ssize_t got = read(inputFd_, buf, sizeof buf);
            if (got > 0) {
                decoder_.feed({buf, static_cast<std::size_t>(got)}, events);
                deliver();
                if (decoder_.waiting()) escapeDeadline = Clock::now() + KeyDecoder::kEscapeWait;
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                inputOpen = false;
                // Keys still held are delivered before the hangup is reported.
                decoder_.expire(events);
                deliver();
                handlers_.hangup();
            }
        }
        if (inputOpen && decoder_.waiting() && Clock::now() >= escapeDeadline) {
            decoder_.expire(events);
            deliver();
        }
        // Only a timeout repeats the call, so the round that found the hangup reports it once.
        if (!inputOpen && n == 0) handlers_.hangup();
    }
}

}  // namespace marvent
