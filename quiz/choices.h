// The choices of a question as a teacher types them: a line that starts with a letter mark ("A. ",
// "(B) ", "c: " is no mark: upper case only) whose letter is the next of A, B, C, ... starts a choice;
// a line that starts none continues the part before it; the lines before choice A are the stem.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/question.h"

namespace marvent {

struct Choice {
    char letter = 'A';
    int firstLine = 1;  // the line (1 to 8) that holds its mark
    // Its text, line by line, without the mark, leading blanks of continuation lines or trailing blanks.
    std::vector<std::string> lines;
    // The lines joined by one blank.
    std::string text() const;
};

struct RecognisedQuestion {
    std::vector<std::string> stem;  // lines before choice A, trailing blanks dropped; blank lines at the
                                    // end of the stem dropped
    std::vector<Choice> choices;    // A, B, ... in order
    // The choice the answer letter names, when there is one.
    const Choice* answerChoice(std::string_view answer) const;
};

// Where the choice mark of `line` ends (the first byte of its text) when it starts choice `letter`.
std::optional<std::size_t> choiceMark(std::string_view line, char letter);

// The stem and choices of `q`; nothing when fewer than two choices are found. Trailing blank lines are
// passed over.
std::optional<RecognisedQuestion> recogniseChoices(const Question& q);

}  // namespace marvent
