/*
 * Turns the answered signals into records read from a descriptor: the constructor blocks them and
 * then opens it, and next() takes one record per call.
 */
#include "platform/signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace marvent {

SignalSource::SignalSource() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kAnsweredSignals) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0) {
        error_ = errno;
        // Nothing would read them: they keep their usual effect.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
    signal(SIGPIPE, SIG_IGN);
}

SignalSource::~SignalSource() {
    if (fd_ >= 0) close(fd_);
}

int SignalSource::next(int fd) {
    signalfd_siginfo info{};
    // The descriptor made above is non-blocking, so with nothing waiting read fails at once and
    // gives 0.
    if (read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
    return static_cast<int>(info.ssi_signo);
}

}  // namespace marvent
