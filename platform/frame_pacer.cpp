/*
 * One thread sleeps on a condition variable until arm() sets a deadline or the destructor sets the
 * stop flag, all under one mutex.
 */
#include "platform/frame_pacer.h"

namespace marvent {

FramePacer::FramePacer(std::chrono::nanoseconds period, std::function<void()> due)
    : period_(period), due_(std::move(due)), thread_([this] { run(); }) {}

FramePacer::~FramePacer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

void FramePacer::arm() {
    std::lock_guard lock(mutex_);
    // A second call while armed leaves the earlier deadline in place.
    if (armed_) return;
    armed_ = true;
    deadline_ = std::chrono::steady_clock::now() + period_;
    changed_.notify_one();
}

void FramePacer::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (!armed_) {
            changed_.wait(lock);
            continue;
        }
        changed_.wait_until(lock, deadline_);
        if (!stop_ && armed_ && std::chrono::steady_clock::now() >= deadline_) {
            armed_ = false;
            // The mutex is released during the callback, so that it may call arm() itself.
            lock.unlock();
            due_();
            lock.lock();
        }
    }
}

}  // namespace marvent
