// marvent-text-pdf: writes the PDFs of printed pages for marvent (pdf/text_pdf.h), without cairo: a
// document ("pages") or a set of them ("set"), as pdf/pdf_helper.h tells. Each document's pages are
// compressed on all the cores but two; the documents are written one after another, in the order they came.
#include "pdf/text_pdf.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "pdf/pdf_helper.h"
#include "quiz/parallel_work.h"

namespace marvent {
namespace {

// Threads that run the work of one call of `each` together with the thread that calls it.
class Workers {
  public:
    explicit Workers(int threads) {
        for (int i = 1; i < threads; ++i) threads_.emplace_back([this] { serve(); });
    }
    ~Workers() {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    void each(std::size_t count, const std::function<void(std::size_t)>& work) {
        {
            std::lock_guard lock(mutex_);
            work_ = &work;
            count_ = count;
            next_ = 0;
            busy_ = threads_.size();
            ++round_;
        }
        changed_.notify_all();
        take();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        work_ = nullptr;
    }

  private:
    void serve() {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return ended_ || round_ != seen; });
                if (ended_) return;
                seen = round_;
            }
            take();
            std::lock_guard lock(mutex_);
            if (--busy_ == 0) done_.notify_one();
        }
    }

    // Runs the work's items until none is left.
    void take() {
        for (std::size_t i; (i = next_.fetch_add(1)) < count_;) (*work_)(i);
    }

    std::mutex mutex_;
    std::condition_variable changed_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(std::size_t)>* work_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_{0};
    std::size_t busy_ = 0;
    std::uint64_t round_ = 0;
    bool ended_ = false;
};

// The documents of a set, read on a thread of their own as they come, so that marvent sends the next
// while one is written; a few at most wait, so that memory stays bounded.
class Incoming {
  public:
    Incoming() : reader_([this] { read(); }) {}

    // The next document's frame; false when the input has ended.
    bool next(std::string& body) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !queue_.empty() || ended_; });
        if (queue_.empty()) return false;
        body = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        return true;
    }

  private:
    void read() {
        for (;;) {
            std::string body;
            const bool more = readPdfFrame(body);
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return queue_.size() < 4; });
            if (more) queue_.push_back(std::move(body));
            ended_ = !more;
            changed_.notify_all();
            if (ended_) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    bool ended_ = false;
    std::jthread reader_;  // last, so that it starts once the rest is made
};

int fail(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 1;
}

int run() {
    std::string head, body, error;
    if (!readPdfFrame(head)) return fail("marvent-text-pdf: no document asked for");
    WireReader r(head);
    const std::string kind = r.text();
    const PdfInfo info = readPdfInfo(r);
    std::int64_t asked = 0;
    if (kind == "set") asked = r.number();
    if (!r.ok() || !r.atEnd() || (kind != "pages" && kind != "set") || asked < 0)
        return fail("marvent-text-pdf: a malformed request");
    // The font is found and read on a thread of its own while the first document comes in; a document
    // of pages waits for it, as marvent waits for the answer before it sends a page.
    std::unique_ptr<const TextPdfFont> font;
    std::atomic<bool> looked{false};
    std::jthread finding([&font, &error, &looked] {
        MonoFontFile file;
        if (findMonoFontFile(file, error)) font = TextPdfFont::open(file, error);
        looked = true;
    });
    bool found = false;
    const auto haveFont = [&] {
        if (found) return;
        finding.join();
        found = true;
        if (!font) std::_Exit(fail(error));
        if (!writePdfOutput("R")) std::_Exit(1);
    };
    // Two cores are left to the font lookup and the reader of the input, which run beside the first
    // document's compression.
    Workers workers(asked > 0 ? static_cast<int>(std::min<std::int64_t>(asked, 64))
                              : std::min(std::max(static_cast<int>(usableCores()) - 2, 1), 16));
    const ForEach forEach = [&workers](std::size_t count, const std::function<void(std::size_t)>& work) {
        workers.each(count, work);
    };
    // The lines are read in place, in the frames' bodies kept while the document is written.
    const auto lines = [](WireReader& r) {
        std::vector<std::string_view> out(r.count());
        for (std::string_view& line : out) line = r.textView();
        return out;
    };
    std::vector<std::vector<std::string_view>> pages;
    if (kind == "pages") {
        haveFont();
        std::deque<std::string> bodies;
        while (readPdfFrame(bodies.emplace_back())) {
            WireReader page(bodies.back());
            pages.push_back(lines(page));
            if (!page.ok()) return fail("marvent-text-pdf: a malformed page");
        }
        std::_Exit(writePdfOutput(textPdf(info, pages, *font, forEach)) ? 0 : 1);
    }
    // A failure ends the process at once, whatever the reader waits for.
    Incoming incoming;
    while (incoming.next(body)) {
        WireReader doc(body);
        const PdfInfo docInfo = readPdfInfo(doc);
        const std::size_t count = doc.count();
        pages.clear();
        for (std::size_t i = 0; i < count && doc.ok(); ++i) pages.push_back(lines(doc));
        if (!doc.ok() || !doc.atEnd()) std::_Exit(fail("marvent-text-pdf: a malformed document"));
        // While fontconfig still looks, the pages are compressed on the grid the font is expected to
        // have (used only if it has).
        std::optional<TextPdfContents> ahead;
        if (!found && !looked)
            ahead = textPdfContents(docInfo, pages, expectedMonoGrid(docInfo.paper), forEach);
        haveFont();
        if (!writePdfOutput(pdfFrame(textPdf(docInfo, pages, *font, forEach, ahead ? &*ahead : nullptr))))
            std::_Exit(1);
    }
    haveFont();
    // Everything is written: the process ends at once, without waiting for its threads to wind down.
    std::_Exit(0);
}

}  // namespace
}  // namespace marvent

int main() {
    return marvent::run();
}
