// Any bytes as Moodle XML: the reader's promises hold, and what it read is written as Moodle XML and read
// again, every question of it.
#include <cstdint>
#include <string_view>

#include "formats/moodle_xml_reader.h"
#include "formats/moodle_xml_writer.h"
#include "tests/fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marvent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportedInput in = readMoodleXml(bytes);
    const Quiz quiz = fuzz::checkImport(in, bytes);
    std::vector<ExportFault> faults;
    const std::string again = writeMoodleXml(quiz, faults);
    ImportedInput back = readMoodleXml(again);
    fuzz::check(!back.unreadable());
    fuzz::checkImport(back, again);
    fuzz::check(back.questions.size() + faults.size() == quiz.questions.size());
    fuzz::checkLossless(quiz);
    return 0;
}
