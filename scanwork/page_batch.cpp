#include "scanwork/page_batch.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "scan/page_source.h"

namespace marvent {

std::vector<PageResult> readPages(const std::vector<std::string>& names, const ReadScanFile& readFile,
                                  int dpi, int jobs, const PageLayout& layout) {
    struct Work {
        std::size_t slot;
        cv::Mat grey;
        std::unique_ptr<PageSource> source;  // a page still to decode, when the source allows it
    };
    std::vector<PageResult> results;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<Work> queue;
    bool done = false;
    const std::size_t ahead = static_cast<std::size_t>(jobs) + 1;

    std::vector<std::thread> readers;
    for (int j = 0; j < jobs; ++j)
        readers.emplace_back([&] {
            for (;;) {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return done || !queue.empty(); });
                if (queue.empty()) return;
                Work work = std::move(queue.front());
                queue.pop_front();
                changed.notify_all();
                hold.unlock();
                PageResult r;
                try {
                    std::string error;
                    if (work.source && !work.source->page(0, work.grey, error))
                        r.refused = error;
                    else
                        r = decidePage(work.grey, readPage(work.grey, layout));
                } catch (const std::exception& e) {
                    r.refused = std::string("the page could not be read: ") + e.what();
                }
                hold.lock();
                r.file = results[work.slot].file;
                r.page = results[work.slot].page;
                results[work.slot] = std::move(r);
            }
        });

    auto refuse = [&](const std::string& file, int page, const std::string& why) {
        std::lock_guard<std::mutex> hold(lock);
        PageResult r;
        r.file = file;
        r.page = page;
        r.refused = why;
        results.push_back(std::move(r));
    };
    for (const std::string& name : names) {
        std::string bytes, error;
        if (!readFile(name, bytes, error)) {
            refuse(name, 0, error);
            continue;
        }
        auto source = PageSource::open(std::move(bytes), name, dpi, error);
        if (!source) {
            refuse(name, 0, error);
            continue;
        }
        const int pages = source->pages();
        for (int p = 0; p < pages; ++p) {
            cv::Mat grey;
            if (source->decodesAnywhere()) {
                // Decoded by the reader that takes it.
            } else if (!source->page(p, grey, error)) {
                refuse(name, p + 1, error);
                continue;
            }
            std::unique_lock<std::mutex> hold(lock);
            changed.wait(hold, [&] { return queue.size() < ahead; });
            PageResult placeholder;
            placeholder.file = name;
            placeholder.page = p + 1;
            results.push_back(std::move(placeholder));
            queue.push_back({results.size() - 1, std::move(grey),
                             source->decodesAnywhere() ? std::move(source) : nullptr});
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
