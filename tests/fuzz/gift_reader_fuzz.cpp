// Any bytes as GIFT: the reader's promises hold, and what it read is written as GIFT and read again.
#include <cstdint>
#include <string_view>

#include "formats/gift_reader.h"
#include "formats/gift_writer.h"
#include "tests/fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marvent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportedInput in = readGift(bytes);
    const Quiz quiz = fuzz::checkImport(in, bytes);
    std::vector<ExportFault> faults;
    const std::string again = writeGift(quiz, faults);
    ImportedInput back = readGift(again);
    fuzz::checkImport(back, again);
    fuzz::check(back.questions.size() + faults.size() == quiz.questions.size());
    fuzz::checkLossless(quiz);
    return 0;
}
