// The exchange formats by name, each with its reader and its writer (Moodle XML's in the helper
// marvent-xml, formats/moodle_xml_helper.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/choice_form.h"
#include "formats/csv_quiz_writer.h"
#include "formats/imported_question.h"
#include "quiz/question_records.h"

namespace marvent {

enum class ExchangeFormat { Gift, Aiken, MoodleXml, Csv, Json };

// "gift", "aiken", "moodle-xml", "csv", "json", in this order.
const std::vector<std::string>& exchangeFormatNames();
std::optional<ExchangeFormat> exchangeFormatNamed(std::string_view name);

// With `folding`, the characters that the file cannot store are folded as it says. At most `most`
// questions are kept, or each goes to `sink` (see ImportedInput); with a sink, `most` still bounds what a
// reader in a helper process reads.
ImportedInput readQuestions(ExchangeFormat format, std::string_view bytes, TextFolding* folding = nullptr,
                            std::size_t most = kAllQuestions, const QuestionSink& sink = {});
// `csv` is the layout of CSV; the other formats have one layout each. The stem lines that the import
// wrapped are joined again (choiceForm) unless `keepLines`; Aiken joins every stem line, its format has
// no line break.
std::string writeQuestions(ExchangeFormat format, const QuestionRecords& questions, const CsvLayout& csv,
                           std::vector<ExportFault>& faults, bool keepLines = false);

}  // namespace marvent
