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

namespace marvent {

// readMoodleXml in the helper; HelperUnavailable when it is missing or fails.
// With `folding`, the reader in the helper folds as it says, and what it wanted and folded comes back into
// it. No more than one question past `most` is read.
ImportedInput readMoodleXmlInHelper(std::string_view bytes, TextFolding* folding = nullptr,
                                    std::size_t most = kAllQuestions);
// A read with folding travels as the input and foldingBytes, each a text, and comes back as the
// importedInputBytes and foldUseBytes, each a text.

// Both ends of the wire.
std::string importedInputBytes(const ImportedInput& input);
bool readImportedInput(std::string_view bytes, ImportedInput& input);

}  // namespace marvent
