// Any bytes as Moodle XML: the reader's promises hold, and what it read is written as Moodle XML and read
// again, every question of it. The scan for the quiz's elements finds the same in parts as in one.
#include <cstdint>
#include <string_view>

#include "formats/moodle_xml_reader.h"
#include "formats/moodle_xml_writer.h"
#include "formats/xml_quiz_layout.h"
#include "tests/fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marvent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto spans = quizElementSpans(bytes, kMostNesting);
    for (const unsigned parts : {3u, 8u}) {
        const auto inParts = quizElementSpans(bytes, kMostNesting, parts);
        fuzz::check(spans.has_value() == inParts.has_value());
        for (std::size_t i = 0; spans && i < spans->size(); ++i)
            fuzz::check(inParts->size() == spans->size() && (*inParts)[i].begin == (*spans)[i].begin &&
                        (*inParts)[i].end == (*spans)[i].end);
    }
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
