/*
 * Reads a batch with one decoding thread, the caller's, and `jobs` reader threads. The decoder
 * reserves a place in `results` for each page before queueing it, and a reader later fills that
 * place, so the order holds whichever page is finished first. One mutex guards the queue, the
 * results and the end flag, and is released while a page is being read.
 */
#include "scanwork/page_batch.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "scan/page_source.h"

namespace marvent {

std::vector<PageResult> readPages(std::vector<ScanFile> files, int dpi, int jobs, const PageLayout& layout) {
    struct Work {
        // An index rather than a pointer, because `results` may move its elements as it grows.
        std::size_t slot;
        cv::Mat grey;
    };
    std::vector<PageResult> results;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Work> queue;
    bool done = false;
    // With four jobs at most five pages wait, four are being read and one is held by the decoder.
    // `jobs` must be at least 1, or nobody would empty the queue.
    const std::size_t ahead = static_cast<std::size_t>(jobs) + 1;

    std::vector<std::thread> readers;
    for (int j = 0; j < jobs; ++j)
        readers.emplace_back([&] {
            for (;;) {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return done || !queue.empty(); });
                // Being done is not enough to leave: pages still queued are read first.
                if (queue.empty()) return;
                Work work = std::move(queue.front());
                queue.pop_front();
                // Readers and decoder wait on the same condition, so all are woken; a single
                // wake-up could go to the wrong one.
                changed.notify_all();
                hold.unlock();
                PageResult r;
                try {
                    r = decidePage(work.grey, readPage(work.grey, layout));
                } catch (const std::exception& e) {
                    // An exception leaving a thread would end the program, so it becomes this
                    // page's refusal.
                    r.refused = std::string("the page could not be read: ") + e.what();
                }
                hold.lock();
                // decidePage() sets neither file nor page, so they are taken from the placeholder
                // before it is overwritten.
                r.file = results[work.slot].file;
                r.page = results[work.slot].page;
                results[work.slot] = std::move(r);
            }
        });

    auto refuse = [&](const std::string& file, int page, const std::string& why) {
        // Readers may be writing to `results` at the same time.
        std::lock_guard<std::mutex> hold(lock);
        PageResult r;
        r.file = file;
        r.page = page;
        r.refused = why;
        results.push_back(std::move(r));
    };
    for (ScanFile& f : files) {
        std::string error;
        auto source = PageSource::open(std::move(f.bytes), f.name, dpi, error);
        if (!source) {
            // Page 0 marks a refusal of the whole file.
            refuse(f.name, 0, error);
            continue;
        }
        for (int p = 0; p < source->pages(); ++p) {
            cv::Mat grey;
            if (!source->page(p, grey, error)) {
                refuse(f.name, p + 1, error);
                continue;
            }
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return queue.size() < ahead; });
            PageResult placeholder;
            placeholder.file = f.name;
            placeholder.page = p + 1;
            results.push_back(std::move(placeholder));
            queue.push_back({results.size() - 1, std::move(grey)});
            changed.notify_all();
        }
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        done = true;
    }
    changed.notify_all();
    for (std::thread& t : readers) t.join();
    return results;
}

}  // namespace marvent
