// Questions and question files as the tests of the exchange commands build them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/append.h"
#include "quiz/question.h"
#include "quiz/quiz_codec.h"

namespace marvent::test {

inline Question questionOf(std::initializer_list<std::string_view> lines, char answer = 'A') {
    Question q;
    int k = 1;
    for (std::string_view l : lines) q.setLine(k++, l);
    q.answer = std::string(1, answer);
    return q;
}
inline Question questionOf(const std::vector<std::string>& lines, char answer = 'A') {
    Question q;
    int k = 1;
    for (const std::string& l : lines) q.setLine(k++, l);
    q.answer = std::string(1, answer);
    return q;
}

// A file holding `questions` as the menu's append stores them into an empty file.
inline std::string fileOf(const std::vector<Question>& questions) {
    Quiz quiz = decodeQuiz("");
    appendToQuiz(quiz, questions);
    return encodeQuiz(quiz);
}

}  // namespace marvent::test
