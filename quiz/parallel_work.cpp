/*
 * Runs numbered parts of work on several threads, either in any order until one fails, or with the
 * results taken in order on the calling thread. everyPart needs no lock: workers draw part numbers
 * from an atomic counter. partsInOrder guards its counters with one mutex and one condition
 * variable, through which workers wait for room and the caller waits for the next part. In both,
 * Workers joins the threads before the state they share is destroyed.
 */
#include "quiz/parallel_work.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace marvent {

unsigned usableCores() {
    cpu_set_t set;
    // When the affinity cannot be read, the work falls back to one core.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

namespace {

// Threads joined however the scope is left.
class Workers {
  public:
    explicit Workers(std::function<void()> stop) : stop_(std::move(stop)) {}
    ~Workers() {
        // Stopping comes before joining, or a worker waiting for room would never end and the join
        // would hang.
        stop_();
        for (std::thread& t : threads_) t.join();
    }
    template <class F>
    void start(unsigned count, F run) {
        for (unsigned w = 0; w < count; ++w) threads_.emplace_back(run, w);
    }

  private:
    std::function<void()> stop_;
    std::vector<std::thread> threads_;
};

}  // namespace

bool everyPart(std::size_t parts, unsigned threads, const std::function<bool(unsigned, std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto run = [&](unsigned worker) {
        // The increment gives each part to a single worker. A failure only keeps new parts from
        // starting; those already begun run to their end.
        for (std::size_t part; !failed && (part = next++) < parts;)
            if (!work(worker, part)) failed = true;
    };
    {
        Workers others([] {});
        // The calling thread is worker 0, so one thread fewer is started: 4 threads for 2 parts
        // start a single one, numbered 1.
        others.start(std::max(1u, static_cast<unsigned>(std::min<std::size_t>(threads, parts))) - 1,
                     [&](unsigned w) { run(w + 1); });
        run(0);
    }
    return !failed;
}

void partsInOrder(std::size_t parts, unsigned threads, std::size_t ahead,
                  const std::function<void(unsigned, std::size_t)>& work,
                  const std::function<bool(std::size_t)>& take) {
    if (threads <= 1 || parts <= 1) {
        for (std::size_t part = 0; part < parts; ++part) {
            work(0, part);
            if (!take(part)) return;
        }
        return;
    }
    std::mutex m;
    std::condition_variable changed;
    std::vector<char> done(parts, 0);
    std::size_t next = 0, taken = 0;
    bool stop = false;
    const auto run = [&](unsigned worker) {
        std::unique_lock lock(m);
        for (;;) {
            changed.wait(lock, [&] {
                // With ahead at 2, parts 0 and 1 may begin, and part 2 waits until part 0 is
                // taken. An ahead of 0 counts as 1, since otherwise no part would ever begin.
                return stop || next >= parts || next < taken + std::max<std::size_t>(ahead, 1);
            });
            if (stop || next >= parts) return;
            const std::size_t part = next++;
            // The lock is released during the work, or the parts would run one at a time.
            lock.unlock();
            work(worker, part);
            lock.lock();
            done[part] = 1;
            changed.notify_all();
        }
    };
    // Declared after the mutex, the condition and the counters, so it is destroyed, and its
    // threads joined, before them on every return.
    Workers workers([&] {
        const std::lock_guard lock(m);
        stop = true;
        changed.notify_all();
    });
    workers.start(static_cast<unsigned>(std::min<std::size_t>(threads, parts)), run);
    for (std::size_t part = 0; part < parts; ++part) {
        {
            std::unique_lock lock(m);
            changed.wait(lock, [&] { return done[part] != 0; });
        }
        const bool more = take(part);
        const std::lock_guard lock(m);
        // Raised only after take has returned, so a part being taken still counts against ahead.
        taken = part + 1;
        changed.notify_all();
        if (!more) return;
    }
}

}  // namespace marvent
