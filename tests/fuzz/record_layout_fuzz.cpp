// Any 640 bytes: decoding and encoding a record gives the same bytes back, and writing a header leaves
// fields 7 to 12 of the buffer alone.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quizfile/record_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    marvent::RecordBuffer record{};
    std::memcpy(record.data(), data, size < record.size() ? size : record.size());
    marvent::RecordBuffer again{};
    marvent::encodeRecord(marvent::decodeRecord(record), again);
    if (again != record) std::abort();
    marvent::RecordBuffer header = record;
    marvent::encodeHeader(marvent::decodeHeader(record), header);
    if (std::memcmp(header.data() + 474, record.data() + 474, 640 - 474) != 0) std::abort();
    return 0;
}
