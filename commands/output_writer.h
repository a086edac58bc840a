// Output files written one after another on a thread of their own, each as writeOutputFile writes it, so
// that a command makes the next files while the last ones go to the disk. At most `capacity` files wait;
// a command that makes them faster waits for room (never spinning). After a failure nothing more is
// written, and the failure is told once.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

class OutputWriter {
  public:
    // While it runs, only it may use `context`'s files and `diagnostics`.
    OutputWriter(CommandContext& context, Diagnostics& diagnostics, std::size_t capacity = 4);
    ~OutputWriter();  // finish()
    OutputWriter(const OutputWriter&) = delete;
    OutputWriter& operator=(const OutputWriter&) = delete;

    // Queues `bytes` to be written as `path`; false once a write has failed (the file is not queued).
    bool write(std::string path, std::string bytes);
    // Waits until every queued file is written; Done, or the status of the failure.
    ExitStatus finish();

  private:
    void run();

    struct Job {
        std::string path, bytes;
    };
    CommandContext& context_;
    Diagnostics& diagnostics_;
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    bool closed_ = false;
    ExitStatus status_ = ExitStatus::Done;
    std::thread thread_;
};

}  // namespace marvent
