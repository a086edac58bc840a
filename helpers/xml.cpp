// marvent-xml: reads Moodle XML for marvent with pugixml (formats/moodle_xml_helper.h).
//   marvent-xml read [most=N] [folding]   the request in (the XML's bytes, and with folding the folding
//                       of the command, formats/text_folding.h); each question (no more than one past N)
//                       out as it is read, then the notes (and with folding what it wanted and folded)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "formats/moodle_xml_helper.h"
#include "formats/moodle_xml_reader.h"
#include "formats/text_folding.h"
#include "quiz/parallel_work.h"
#include "quizfile/helper_wire.h"

namespace {

// Exactly `size` bytes of standard input.
bool readExactly(char* into, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(0, into, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        into += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(1, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Storage of its own for a text of standard input, its length first. A large one's pages are made ready
// on another thread while the text is read into them (the read fills a page, its fault taken there, that
// it reaches first: making a page ready never changes what it holds).
class InputText {
  public:
    InputText() = default;
    InputText(const InputText&) = delete;
    InputText& operator=(const InputText&) = delete;
    ~InputText() {
        if (size_ > 0) munmap(data_, size_);
    }

    bool read() {
        std::int64_t length = 0;
        if (!readExactly(reinterpret_cast<char*>(&length), 8) || length < 0) return false;
        if (length == 0) return true;
        void* at = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return false;
        data_ = static_cast<char*>(at);
        size_ = static_cast<std::size_t>(length);
        if (size_ < kLarge) return readExactly(data_, size_);
        std::thread ready([this] { madvise(data_, size_, MADV_POPULATE_WRITE); });
        const bool read = readExactly(data_, size_);
        ready.join();
        return read;
    }
    std::string_view text() const { return {data_, size_}; }

  private:
    static constexpr std::size_t kLarge = 1 << 20;  // a text worth a thread to make its pages ready
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

// The answer's frames, written in large blocks.
class Answer {
  public:
    bool add(const std::string& frame) {
        bytes_ += frame;
        return bytes_.size() < kBlock || flush();
    }
    bool flush() {
        const bool written = writeAll(bytes_);
        bytes_.clear();
        return written;
    }

  private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::string bytes_;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace marvent;
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode != "read") {
        std::fputs("usage: marvent-xml read [most=N] [folding]\n", stderr);
        return 2;
    }
    std::size_t most = kAllQuestions;
    bool folding = false;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "folding") folding = true;
        if (word.starts_with("most=")) most = std::strtoull(word.c_str() + 5, nullptr, 10);
    }
    // Larger pipes, so that the input and the answer pass in fewer turns (refused: the default stays).
    fcntl(0, F_SETPIPE_SZ, 1 << 20);
    fcntl(1, F_SETPIPE_SZ, 1 << 20);
    InputText input, table;
    TextFolding fold;
    if (!input.read() || (folding && (!table.read() || !readFoldingBytes(table.text(), fold)))) {
        std::fputs("marvent-xml: malformed request\n", stderr);
        return 1;
    }
    Answer answer;
    std::size_t written = 0;
    bool writing = true;
    const ImportedInput in = readMoodleXmlOnThreads(
        marvent::usableCores(), input.text(), folding ? &fold : nullptr, most, [&](ImportedQuestion&& q) {
            writing = writing && answer.add(questionFrame(q));
            return writing && ++written <= most;
        });
    return writing && answer.add(endFrame(in, folding ? &fold : nullptr)) && answer.flush() ? 0 : 1;
}
