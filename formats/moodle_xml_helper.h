// Moodle XML read and written by the helper marvent-xml (helpers/xml.cpp), which alone links pugixml:
// marvent sends the input's bytes or the questions and takes the questions or the text back, with the
// notes and faults, as the readers and writers in this process would give them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/choice_form.h"
#include "formats/imported_question.h"
#include "quiz/question.h"

namespace marvent {

// readMoodleXml and writeMoodleXml in the helper; HelperUnavailable when it is missing or fails.
// With `folding`, the reader in the helper folds as it says, and what it wanted and folded comes back into
// it. No more than one question past `most` is read.
ImportedInput readMoodleXmlInHelper(std::string_view bytes, TextFolding* folding = nullptr,
                                    std::size_t most = kAllQuestions);
// A read with folding travels as the input and foldingBytes, each a text, and comes back as the
// importedInputBytes and foldUseBytes, each a text.
std::string writeMoodleXmlInHelper(const Quiz& quiz, std::vector<ExportFault>& faults, bool keepLines);

// Both ends of the wire.
std::string importedInputBytes(const ImportedInput& input);
bool readImportedInput(std::string_view bytes, ImportedInput& input);
std::string questionsBytes(const std::vector<Question>& questions);
bool readQuestionsBytes(std::string_view bytes, std::vector<Question>& questions);
std::string exportBytes(const std::string& text, const std::vector<ExportFault>& faults);
bool readExportBytes(std::string_view bytes, std::string& text, std::vector<ExportFault>& faults);

}  // namespace marvent
