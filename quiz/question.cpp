/*
 * Keeps the stored fields of a question at their fixed widths by filling them with blanks, so that
 * code working on them can rely on whole lines.
 */
#include "quiz/question.h"

#include <algorithm>

#include "quizfile/record_layout.h"

namespace marvent {

Question::Question() {
    for (std::string& line : lines) line.assign(kLineWidth, ' ');  // each made in place: no blank copied
}

void Question::clear() {
    for (std::string& line : lines) line.assign(kLineWidth, ' ');
    answer.assign(1, ' ');
    reference.assign(3, ' ');
    masterNumber = 0;
    studentAnswer.assign(1, ' ');
}

// The view points into the stored line and is good only until that line changes; a line of blanks
// gives an empty view.
std::string_view Question::trimmedLine(int k) const {
    std::string_view line = lines[k - 1];
    const auto end = line.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

void Question::setLine(int k, std::string_view text) {
    std::string& line = lines[k - 1];
    line.assign(text.substr(0, std::min<std::size_t>(text.size(), kLineWidth)));
    line.resize(kLineWidth, ' ');
}

// Looks at the text alone: a question with an answer or a master number but no text is still
// blank.
bool Question::isBlank() const {
    return std::all_of(lines.begin(), lines.end(),
                       [](const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; });
}

void QuizHeader::clearGradeRecord() {
    // A count of 0 is what makes hasGradeRecord false; the students' answers held in the questions
    // are not touched here.
    gradeCount = 0;
    gradeValue = 0;
    studentName.assign(kStudentNameWidth, ' ');
}

}  // namespace marvent
