/*
 * Hands files from a command to one writing thread through a bounded queue. write() adds jobs,
 * run() takes them from the front, and finish() closes the queue and joins the thread. The mutex
 * guards queue_, closed_ and status_, and one condition variable serves both sides.
 */
#include "commands/output_writer.h"

#include "commands/output_file.h"

namespace marvent {

OutputWriter::OutputWriter(CommandContext& context, Diagnostics& diagnostics, std::size_t capacity)
    : context_(context), diagnostics_(diagnostics), capacity_(capacity == 0 ? 1 : capacity) {
    thread_ = std::thread([this] { run(); });
}

OutputWriter::~OutputWriter() {
    (void)finish();
}

bool OutputWriter::write(std::string path, std::string bytes) {
    std::unique_lock lock(mutex_);
    // A failure also ends the wait, since the thread has stopped and will make no more room.
    changed_.wait(lock, [&] { return queue_.size() < capacity_ || status_ != ExitStatus::Done; });
    if (status_ != ExitStatus::Done || closed_) return false;
    queue_.push_back({std::move(path), std::move(bytes)});
    changed_.notify_all();
    return true;
}

ExitStatus OutputWriter::finish() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    // Read without the lock, as the joined thread can no longer change it.
    return status_;
}

void OutputWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !queue_.empty() || closed_; });
        if (queue_.empty()) return;  // closed, and everything written
        // The emptied entry stays in the queue until its file is written, so that file still takes
        // up room: with a capacity of 4, one is being written and three wait. The lock is dropped
        // meanwhile so that write() can go on queueing.
        Job job = std::move(queue_.front());
        lock.unlock();
        const ExitStatus written = writeOutputFile(context_, diagnostics_, job.path, job.bytes);
        lock.lock();
        queue_.pop_front();
        if (written != ExitStatus::Done) {
            status_ = written;
            queue_.clear();
            changed_.notify_all();
            return;
        }
        changed_.notify_all();
    }
}

}  // namespace marvent
