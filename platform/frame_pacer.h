// The frame clock while the program is busy: armed at every present, it calls `due` once a frame later
// on its own thread (which asks the program's next checkpoint to present). While the program waits for
// the user nothing arms it again, so it sleeps: one wake-up per wait, none while idle.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace marvent {

class FramePacer {
  public:
    FramePacer(std::chrono::nanoseconds period, std::function<void()> due);
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Any thread: `due` runs one period from now, unless it is already due to run.
    void arm();

  private:
    void run();

    const std::chrono::nanoseconds period_;
    const std::function<void()> due_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point deadline_{};
    std::thread thread_;
};

}  // namespace marvent
