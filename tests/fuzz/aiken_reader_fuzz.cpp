// Any bytes as Aiken: the reader's promises hold, and what it read is written as Aiken and read again.
#include <cstdint>
#include <string_view>

#include "formats/aiken_reader.h"
#include "formats/aiken_writer.h"
#include "tests/fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marvent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportedInput in = readAiken(bytes);
    const Quiz quiz = fuzz::checkImport(in, bytes);
    std::vector<ExportFault> faults;
    const std::string again = writeAiken(quiz, faults);
    ImportedInput back = readAiken(again);
    fuzz::checkImport(back, again);
    fuzz::checkLossless(quiz);
    return 0;
}
