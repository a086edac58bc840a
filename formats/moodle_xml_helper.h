// Moodle XML read by the helper marvent-xml (helpers/xml.cpp), which alone links pugixml: marvent sends
// the input's bytes and takes the questions back, with the notes, as the reader in this process would give
// them. (The writer needs no library: formats/moodle_xml_writer.h runs in marvent.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/choice_form.h"
#include "formats/imported_question.h"
#include "quiz/question.h"
#include "quizfile/helper_wire.h"

namespace marvent {

// readMoodleXml in the helper; HelperUnavailable when it is missing or fails.
// With `folding`, the reader in the helper folds as it says, and what it wanted and folded comes back into
// it. No more than one question past `most` is read.
// Each question goes to `sink` (see ImportedInput) as its bytes come back.
ImportedInput readMoodleXmlInHelper(std::string_view bytes, TextFolding* folding = nullptr,
                                    std::size_t most = kAllQuestions, const QuestionSink& sink = {});

// The request: the input's bytes as a text, then with folding the folding's (foldingBytes) as a text.
// The answer, a frame at a time (its length, then its bytes), so that marvent gives each question on
// while the helper reads the next: a frame for each question as the helper's reader hands it over, then
// the end: the notes, the header and, with folding, what the reader wanted and folded (foldUseBytes).
std::string questionFrame(const ImportedQuestion& q);
std::string endFrame(const ImportedInput& input, TextFolding* folding);

}  // namespace marvent
