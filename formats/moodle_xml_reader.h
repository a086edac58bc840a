// Moodle XML as questions: <question type="multichoice"> with <single>true</single>, and
// type="truefalse" (A. True, B. False); categories are passed over. Question and answer texts in HTML (or
// Moodle's auto-format) become plain text: tags dropped, entities decoded, <br> and </p> as line breaks,
// images dropped with a warning.
#pragma once

#include <string_view>

#include "formats/imported_question.h"

namespace marvent {

// With `folding`, the characters that the file cannot store are folded as it says (formats/text_folding.h).
// At most `most` questions are kept, or each goes to `sink` (see ImportedInput).
ImportedInput readMoodleXml(std::string_view bytes, TextFolding* folding = nullptr,
                            std::size_t most = kAllQuestions, const QuestionSink& sink = {});
// The same with a plain quiz read on up to `threads` threads, its questions handed over in order on this
// one: what is read is the same for any number.
ImportedInput readMoodleXmlOnThreads(unsigned threads, std::string_view bytes, TextFolding* folding,
                                     std::size_t most, const QuestionSink& sink);

}  // namespace marvent
