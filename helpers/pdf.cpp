// marvent-pdf: sets PDFs for marvent with cairo (pdf/pdf_helper.h tells what it reads and writes).
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "grading/grade_report.h"
#include "pdf/pdf_document.h"
#include "pdf/pdf_helper.h"

namespace marvent {
namespace {

// Reads exactly `count` bytes from standard input; false at its end.
bool readInput(std::string& into, std::size_t count) {
    into.resize(count);
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(STDIN_FILENO, into.data() + got, count - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

// The next frame's body; false at the end of the input (or a frame cut short).
bool readFrame(std::string& body) {
    std::string length;
    if (!readInput(length, 8)) return false;
    WireReader r(length);
    const std::int64_t n = r.number();
    return n >= 0 && readInput(body, static_cast<std::size_t>(n));
}

bool writeOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0)
            bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 1;
}

int cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// A set of documents (pdf/pdf_helper.h): the input read on this thread, the documents drawn on `threads`
// others (each with a face of its own of the one font found), and their PDFs written by one more thread
// in the order they came. Each document is drawn alone
// on its own surface, so its bytes do not depend on the threads. A failure ends the process at once with
// its reason, wherever the other documents are.
class DocumentSet {
  public:
    DocumentSet(std::shared_ptr<const PdfFont> font, int threads) : font_(std::move(font)) {
        for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { draw(); });
        writer_ = std::thread([this] { write(); });
    }

    // Reads the documents until the input ends, then waits until every one is written.
    int run() {
        std::string body;
        while (readFrame(body)) {
            std::unique_lock lock(mutex_);
            // Only a few documents wait to be drawn, so that memory stays bounded.
            changed_.wait(lock, [this] { return queue_.size() < 2 * workers_.size(); });
            queue_.push_back({read_++, std::move(body)});
            changed_.notify_all();
        }
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
            changed_.notify_all();
        }
        for (std::thread& t : workers_) t.join();
        writer_.join();
        return 0;
    }

  private:
    void draw() {
        // A face of its own, so that this thread does not wait on another's font (the first keeps the one
        // set up).
        std::string error;
        std::shared_ptr<const PdfFont> font = font_;
        {
            std::lock_guard lock(mutex_);
            if (copies_++ > 0 && !(font = font_->copy(error))) end(error);
        }
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !queue_.empty() || ended_; });
            if (queue_.empty()) return;
            auto [number, body] = std::move(queue_.front());
            queue_.pop_front();
            changed_.notify_all();
            lock.unlock();
            std::string bytes = document(body, font);
            lock.lock();
            made_[number] = std::move(bytes);
            changed_.notify_all();
        }
    }

    // One document's PDF, or the process ends with the reason.
    static std::string document(const std::string& body, const std::shared_ptr<const PdfFont>& font) {
        WireReader r(body);
        const PdfInfo info = readPdfInfo(r);
        const std::size_t pages = r.count();
        std::string error, bytes;
        auto doc = PdfDocument::create(info, font, error);
        if (!doc) end(error);
        for (std::size_t i = 0; i < pages && r.ok(); ++i) {
            const std::vector<std::string> lines = r.texts();
            if (r.ok()) doc->addPrintedPage(lines);
        }
        if (!r.ok() || !r.atEnd()) end("marvent-pdf: a malformed document");
        if (!doc->finish(bytes, error)) end(error);
        return pdfFrame(bytes);
    }

    void write() {
        for (std::int64_t next = 0;; ++next) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return made_.count(next) != 0 || (ended_ && next == read_); });
            if (made_.count(next) == 0) return;
            const std::string bytes = std::move(made_[next]);
            made_.erase(next);
            lock.unlock();
            if (!writeOutput(bytes)) std::_Exit(1);
        }
    }

    [[noreturn]] static void end(const std::string& reason) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        std::_Exit(1);
    }

    std::shared_ptr<const PdfFont> font_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::int64_t, std::string>> queue_;
    std::map<std::int64_t, std::string> made_;
    std::int64_t read_ = 0;
    int copies_ = 0;  // the threads that have their font
    bool ended_ = false;
    std::vector<std::thread> workers_;
    std::thread writer_;
};

int runSet(WireReader& head, const PdfInfo& info) {
    const std::int64_t most = head.number(), asked = head.number();
    if (!head.ok() || most < 1 || asked < 0) return fail("marvent-pdf: a malformed request");
    std::string error;
    std::shared_ptr<const PdfFont> font = PdfFont::open(info.paper, error);
    if (!font) return fail(error);
    if (!writeOutput("R")) return 1;
    const int threads = asked > 0 ? static_cast<int>(std::min<std::int64_t>(asked, 64))
                                  : static_cast<int>(std::min<std::int64_t>(cores(), most));
    return DocumentSet(std::move(font), threads).run();
}

int run() {
    std::string head, body, error, bytes;
    if (!readFrame(head)) return fail("marvent-pdf: no document asked for");
    WireReader r(head);
    const std::string kind = r.text();
    const PdfInfo info = readPdfInfo(r);
    if (!r.ok() || (kind != "pages" && kind != "report" && kind != "set"))
        return fail("marvent-pdf: a malformed request");
    if (kind == "set") return runSet(r, info);
    if (kind == "report") {
        // The report is drawn whole once its figures are in; the font is looked for first all the same.
        if (!PdfDocument::create(info, error)) return fail(error);
        if (!writeOutput("R")) return 1;
        ItemAnalysis analysis;
        Grades grades;
        ReportClass cls;
        if (!readFrame(body) || !readGradeReportFigures(body, analysis, grades, cls))
            return fail("marvent-pdf: malformed report figures");
        if (!drawGradeReport(analysis, grades, cls, info, bytes, error)) return fail(error);
        return writeOutput(bytes) ? 0 : 1;
    }
    auto doc = PdfDocument::create(info, error);
    if (!doc) return fail(error);
    if (!writeOutput("R")) return 1;
    while (readFrame(body)) {
        WireReader page(body);
        const std::vector<std::string> lines = page.texts();
        if (!page.ok()) return fail("marvent-pdf: a malformed page");
        doc->addPrintedPage(lines);
    }
    if (!doc->finish(bytes, error)) return fail(error);
    return writeOutput(bytes) ? 0 : 1;
}

}  // namespace
}  // namespace marvent

int main() {
    return marvent::run();
}
