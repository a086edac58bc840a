// One open file of 640-byte records (QUIZ.DAT, Q.DAT or a replacement being built). Records are read and
// written whole at their place; what the file lacks reads as zero bytes. It remembers whether it was
// written since its last sync, so that the writes can be made durable before the program waits.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "quizfile/file_system.h"
#include "quizfile/record_layout.h"

namespace marvent {

class RecordFile {
  public:
    RecordFile() = default;
    RecordFile(std::string name, std::unique_ptr<File> file)
        : name_(std::move(name)), file_(std::move(file)) {}

    bool isOpen() const { return file_ != nullptr; }
    const std::string& name() const { return name_; }
    // The file now bears this name (renamed into place).
    void renameTo(std::string name) { name_ = std::move(name); }
    File& file() { return *file_; }

    // Record `number` (1 and up); missing bytes, also of a partial last record, are zero. 0 or errno.
    // A span of several records reads or writes that many records from `number` on, in one transfer.
    [[nodiscard]] int read(std::int16_t number, std::span<char> out);
    [[nodiscard]] int write(std::int16_t number, std::span<const char> records);
    // Whether record `number` starts at or behind the end of the file (no byte of it is in the file).
    [[nodiscard]] int beyondEnd(std::int16_t number, bool& beyond);
    // Copies the bytes of `source` from `offset`, a record's length of them or what is left, as they are;
    // `got` is how many there were (0 at the end of the source).
    [[nodiscard]] int copyFrom(RecordFile& source, std::uint64_t offset, std::size_t& got);
    // Syncs when written since the last sync.
    [[nodiscard]] int syncIfWritten();
    // Syncs whether written or not (after a change of its attributes).
    [[nodiscard]] int sync();
    // Syncs when written, then closes; the file is closed afterwards even when that failed.
    [[nodiscard]] int close();
    // Lets the file go without syncing or reporting anything (after a failure already reported).
    void drop() { file_.reset(); }
    // Hands the open file over to the caller; this one is closed afterwards.
    std::unique_ptr<File> release() { return std::move(file_); }

  private:
    static std::uint64_t offsetOf(std::int16_t number) {
        return static_cast<std::uint64_t>(number - 1) * kRecordSize;
    }

    std::string name_;
    std::unique_ptr<File> file_;
    bool written_ = false;
};

}  // namespace marvent
