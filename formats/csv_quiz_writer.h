// Questions as CSV (RFC 4180, UTF-8, CR LF) for spreadsheets, in one of two layouts:
//   lossless  number,master,reference,answer,student_answer,line1,...,line8: every field of each record
//   choices   number,question,A,B,C,D,E,answer: the stem (its lines joined by line breaks) and the choices
#pragma once

#include <string>
#include <vector>

#include "formats/choice_form.h"
#include "quiz/question_records.h"

namespace marvent {

struct CsvLayout {
    bool choices = false;
    bool byteOrderMark = false;
    char separator = ',';
    bool spreadsheetSafe = false;  // a ' before a text field a spreadsheet would run as a formula
};

// Text without trailing blanks; the choices layout leaves out the questions whose choices are not
// recognised and lists them in `faults`.
// In the choices layout the stem lines that the import wrapped are joined again unless `keepLines`
// (choiceForm); the lossless layout keeps every line.
std::string writeCsvQuiz(const QuestionRecords& questions, const CsvLayout& layout,
                         std::vector<ExportFault>& faults, bool keepLines = false);

}  // namespace marvent
