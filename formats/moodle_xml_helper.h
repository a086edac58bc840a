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
// A read with folding travels as the input and foldingBytes, each a text, and comes back as the
// answer of readMoodleXmlInto, then foldUseBytes as a text.

// Both ends of the wire. The helper writes each question as its reader hands it over (so that no input is
// held as questions whole), then the end: the notes and the header of `input`. marvent gives each
// question read back to `input` (ImportedInput::add) as it comes; false when the bytes are malformed.
void writeImportedQuestion(WireWriter& w, const ImportedQuestion& q);
void writeImportedEnd(WireWriter& w, const ImportedInput& input);
bool readImportedInput(WireReader& r, ImportedInput& input);

}  // namespace marvent
