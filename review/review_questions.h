// The review action: a question chosen by number at the edit prompt, shown and changed field by field
// (review/edit_question.h), or the browse of the records (review/browse_records.h). QUIZ.DAT stays open
// through any number of edits and browses and is closed on every way back to the main menu.
#pragma once

#include "program/program.h"

namespace marvent {

// Opens QUIZ.DAT, clears the screen and asks for a question.
[[noreturn]] void reviewQuestions(Program& p);

// The edit prompt at row 10, column 13, on the screen as the caller left it. Enter alone or "0" closes
// the file and shows the main menu; "B" or "b" starts the browse; any other entry names a question by
// its number. An entry that names the header (such as "00" or "X"), or a question whose record lies wholly
// beyond the end of the file, is refused as an entry that does not parse is: a row left as it is, "Redo
// from start", and the prompt again on the row below that.
[[noreturn]] void chooseQuestion(Program& p);

}  // namespace marvent
