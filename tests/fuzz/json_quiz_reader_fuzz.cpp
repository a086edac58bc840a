// Any bytes as MARVENT's JSON: the reader's promises hold, and the records it read come back unchanged
// through JSON.
#include <cstdint>
#include <string_view>

#include "formats/json_quiz_reader.h"
#include "tests/fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marvent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportedInput in = readJsonQuiz(bytes);
    fuzz::checkLossless(fuzz::checkImport(in, bytes));
    return 0;
}
