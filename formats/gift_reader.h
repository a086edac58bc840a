// GIFT as questions: multiple choice with one right answer ({=right ~wrong ...}, weights %n%), true/false
// ({T} {F}), a missing word's gap shown as "_____". Comments (//), titles (::title::), the format prefixes
// [html] [moodle] [plain] [markdown] (text without one is taken as written), the escapes of ~ = # { } : and
// the backslash by a backslash (and of %, which MARVENT writes before a choice that begins with one),
// "\n" for a line break, and feedback (#... and ####...) are understood;
// $CATEGORY: is passed over.
#pragma once

#include <string_view>

#include "formats/imported_question.h"

namespace marvent {

// With `folding`, the characters that the file cannot store are folded as it says (formats/text_folding.h).
// At most `most` questions are kept, or each goes to `sink` (see ImportedInput).
ImportedInput readGift(std::string_view bytes, TextFolding* folding = nullptr,
                       std::size_t most = kAllQuestions, const QuestionSink& sink = {});

}  // namespace marvent
