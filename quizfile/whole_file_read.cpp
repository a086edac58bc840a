/*
 * Reads a file in steps that each run only while `e` is still 0: open and lock, attributes, size
 * check, then a mapping or one read. openFor turns the wait mode into a single open call or a
 * timed retry loop. Every path but a successful mapping ends in the shared closing step.
 */
#include "quizfile/whole_file_read.h"

#include <chrono>
#include <span>
#include <thread>

namespace marvent {

namespace {

constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

int openFor(FileSystem& files, const std::string& name, const WholeFileRead& how,
            std::unique_ptr<File>& file) {
    switch (how.wait) {
        case LockWait::Refuse: return files.openExisting(name, how.lock, file);
        case LockWait::Wait: return files.openWaiting(name, how.lock, false, file);
        case LockWait::Briefly: break;
    }
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
        const int e = files.openExisting(name, how.lock, file);
        // Only a held lock is retried; other results return at once, and one attempt is made even
        // if the deadline has passed.
        if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return e;
        std::this_thread::sleep_for(kLockRetry);
    }
}

}  // namespace

int readWholeFile(FileSystem& files, const std::string& name, const WholeFileRead& how, WholeFile& out) {
    int e = openFor(files, name, how, out.file);
    if (e == 0 && how.attributes) e = out.file->attributes(out.attributes);
    std::uint64_t size = 0;
    if (e == 0) e = out.file->size(size);
    if (e == 0 && (size > how.limit || size > std::numeric_limits<std::size_t>::max() / 2)) e = EFBIG;
    if (e == 0 && how.map) {
        const char* mapped = nullptr;
        // A failed mapping leaves `e` at 0, so the plain read takes over.
        if (out.file->map(size, mapped) == 0) {
            out.mapped = std::string_view(mapped, static_cast<std::size_t>(size));
            return 0;
        }
    }
    if (e == 0) {
        out.bytes.resize(size);
        std::size_t got = 0;
        e = out.file->readAt(0, std::span<char>(out.bytes.data(), out.bytes.size()), got);
        // Drops the zero-filled tail if fewer bytes arrived than the size promised.
        out.bytes.resize(got);
    }
    if (out.file && (e != 0 || !how.keepOpen)) {
        const int closed = out.file->close();
        // A close error counts only when nothing failed earlier.
        if (e == 0) e = closed;
        out.file.reset();
    }
    return e;
}

}  // namespace marvent
