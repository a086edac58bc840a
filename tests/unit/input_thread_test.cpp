// The keyboard thread and the signal descriptor when the system refuses them a descriptor: the failure
// is told (and the program reports it and ends), and nothing waits for a thread that never started.
#include "platform/input_thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/signals.h"

namespace marvent {
namespace {

// Runs `body` in a child that may open no more descriptors; its exit status.
int withoutDescriptors(int (*body)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int lowest = dup(0);
        close(lowest);
        const rlimit none{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        if (setrlimit(RLIMIT_NOFILE, &none) != 0) _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(InputThread, ANoDescriptorForItsStopRequestIsToldAndNoThreadIsLeftToWaitFor) {
    EXPECT_EQ(withoutDescriptors([] {
                  InputThread input(-1, -1, KeyDecoder(), {});
                  return input.error() == EMFILE ? 0 : 1;
              }),
              0);  // and the destructor returned
}

TEST(SignalSource, ANoDescriptorForTheSignalsIsToldAndLeavesThemUnblocked) {
    EXPECT_EQ(withoutDescriptors([] {
                  SignalSource signals;
                  sigset_t blocked;
                  pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
                  if (signals.error() != EMFILE || signals.fd() >= 0) return 1;
                  return sigismember(&blocked, SIGTERM) ? 2 : 0;
              }),
              0);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, nullptr, &before);
    {
        SignalSource working;
        EXPECT_EQ(working.error(), 0);
        EXPECT_GE(working.fd(), 0);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);  // the other tests' processes as they were
}

}  // namespace
}  // namespace marvent
