/*
 * Joins the formats' names, readers and writers behind one enum: a name is turned into an
 * ExchangeFormat, and the two switches pass the call on to that format's own function.
 */
#include "formats/exchange_format.h"

#include "formats/aiken_reader.h"
#include "formats/aiken_writer.h"
#include "formats/csv_quiz_reader.h"
#include "formats/gift_reader.h"
#include "formats/gift_writer.h"
#include "formats/json_quiz_reader.h"
#include "formats/json_quiz_writer.h"
#include "formats/moodle_xml_helper.h"
#include "formats/moodle_xml_writer.h"

namespace marvent {

const std::vector<std::string>& exchangeFormatNames() {
    // The position in this list is the value of the enum, so the two have to be kept in the same
    // order.
    static const std::vector<std::string> names = {"gift", "aiken", "moodle-xml", "csv", "json"};
    return names;
}

std::optional<ExchangeFormat> exchangeFormatNamed(std::string_view name) {
    const auto& names = exchangeFormatNames();
    // Names match exactly, case included. "csv" is at 3, which is ExchangeFormat::Csv.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<ExchangeFormat>(i);
    return std::nullopt;
}

ImportedInput readQuestions(ExchangeFormat format, std::string_view bytes, TextFolding* folding,
                            std::size_t most, const QuestionSink& sink) {
    // There is no default, so that a compiler can warn of a format left out; the return below
    // serves a value outside the enum.
    switch (format) {
        case ExchangeFormat::Gift: return readGift(bytes, folding, most, sink);
        case ExchangeFormat::Aiken: return readAiken(bytes, folding, most, sink);
        case ExchangeFormat::MoodleXml: return readMoodleXmlInHelper(bytes, folding, most, sink);
        case ExchangeFormat::Csv: return readCsvQuiz(bytes, folding, most, sink);
        case ExchangeFormat::Json: return readJsonQuiz(bytes, folding, most, sink);
    }
    return {};
}

std::string writeQuestions(ExchangeFormat format, const QuestionRecords& quiz, const CsvLayout& csv,
                           std::vector<ExportFault>& faults, bool keepLines) {
    switch (format) {
        case ExchangeFormat::Gift: return writeGift(quiz, faults, keepLines);
        case ExchangeFormat::Aiken: return writeAiken(quiz, faults);
        case ExchangeFormat::MoodleXml: return writeMoodleXml(quiz, faults, keepLines);
        case ExchangeFormat::Csv: return writeCsvQuiz(quiz, csv, faults, keepLines);
        // JSON takes no `faults`: this call can report no question as left out.
        case ExchangeFormat::Json: return writeJsonQuiz(quiz);
    }
    return {};
}

}  // namespace marvent
