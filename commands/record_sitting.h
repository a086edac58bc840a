// A sitting written into the question file's grade record, as the file was made to hold one student's:
// each question's student answer, the student's name, the grade count (the questions of the test) and the
// grade value (the right answers), in one commit of a whole new file under the file's exclusive lock.
#pragma once

#include <string>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "quiz/question.h"

namespace marvent {

struct SittingRecord {
    const Quiz& begun;    // the questions as the sitting read them
    std::string name;     // the file's bytes, at most 25
    std::string answers;  // one byte per question, ' ' for none
    int right = 0;
    bool replace = false;  // a grade record already present may be replaced
};

// Refused (status 1, nothing written) when the questions changed since the sitting began, or a grade record
// is present and `replace` is not set; status 3 when the file stays locked by another program for more
// than a moment, or cannot be written.
ExitStatus recordSitting(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                         const SittingRecord& sitting);

// The same questions: text, answer, reference and master number (the student answers may differ).
bool sameQuestions(const Quiz& a, const Quiz& b);

// The message for a file that holds a grade record already.
std::string gradeRecordPresent(const std::string& path, const QuizHeader& header);

}  // namespace marvent
