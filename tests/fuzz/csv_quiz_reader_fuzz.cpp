// Any bytes as CSV: the reader's promises hold, and the records it read come back unchanged through the
// lossless layout (with either separator and a byte-order mark) and through JSON.
#include <cstdint>
#include <string_view>

#include "formats/csv_quiz_reader.h"
#include "formats/csv_quiz_writer.h"
#include "tests/fuzz/import_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace marvent;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ImportedInput in = readCsvQuiz(bytes);
    const Quiz quiz = fuzz::checkImport(in, bytes);
    std::vector<ExportFault> faults;
    const std::string csv = writeCsvQuiz(quiz, {false, size % 2 == 1, size % 3 == 1 ? ';' : ','}, faults);
    ImportedInput back = readCsvQuiz(csv);
    fuzz::check(!back.unreadable() && back.questions.size() == quiz.questions.size());
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const auto r = questionRecord(back.questions[i]);
        fuzz::check(r && r->lines == quiz.questions[i].lines && r->answer == quiz.questions[i].answer &&
                    r->reference == quiz.questions[i].reference);
    }
    (void)writeCsvQuiz(quiz, {true, false, ','}, faults);
    fuzz::checkLossless(quiz);
    return 0;
}
