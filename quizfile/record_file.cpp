/*
 * Turns record numbers into byte offsets and passes each transfer to the owned File, which must be
 * open. Writes and copies set one flag, and that flag decides whether a later syncIfWritten or
 * close really syncs.
 */
#include "quizfile/record_file.h"

#include <algorithm>

namespace marvent {

int RecordFile::read(std::int16_t number, std::span<char> out) {
    std::size_t got = 0;
    if (int e = file_->readAt(offsetOf(number), out, got)) return e;
    // After a short read the tail of `out` may hold older bytes: with 100 of 640 read, bytes 100
    // to 639 are cleared.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), '\0');
    return 0;
}

int RecordFile::write(std::int16_t number, std::span<const char> records) {
    written_ = true;  // even a failed write may have changed part of the record on disk
    return file_->writeAt(offsetOf(number), records);
}

int RecordFile::beyondEnd(std::int16_t number, bool& beyond) {
    std::uint64_t size = 0;
    if (int e = file_->size(size)) return e;
    // With 700 bytes, record 2 starts at 640 and is not beyond; record 3 starts at 1280 and is.
    beyond = offsetOf(number) >= size;
    return 0;
}

int RecordFile::recordsHeld(int& held) {
    std::uint64_t size = 0;
    if (int e = file_->size(size)) return e;
    // Rounds up, so 700 bytes count as 2 records; the cap keeps a huge size within int.
    held = static_cast<int>(std::min<std::uint64_t>((size + kRecordSize - 1) / kRecordSize, 1u << 20));
    return 0;
}

int RecordFile::copyFrom(RecordFile& source, std::uint64_t offset, std::size_t& got) {
    RecordBuffer chunk;
    if (int e = source.file_->readAt(offset, chunk, got)) return e;
    if (got == 0) return 0;
    written_ = true;
    // Only the bytes obtained are written, so a partial last record is not padded.
    return file_->writeAt(offset, std::span<const char>(chunk.data(), got));
}

int RecordFile::syncIfWritten() {
    if (!written_) return 0;
    written_ = false;  // a failed sync is reported once, not again at every wait
    return file_->sync();
}

int RecordFile::sync() {
    written_ = false;
    return file_->sync();
}

int RecordFile::close() {
    int e = syncIfWritten();
    const int closed = file_->close();
    file_.reset();
    // The sync error comes first, since it tells of records that may not be on disk.
    return e ? e : closed;
}

}  // namespace marvent
