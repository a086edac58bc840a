/*
 * Turns one typed character into the stored upper-case answer letter, so "c" gives C.
 */
#include "quiz/answer_letter.h"

namespace marvent {

std::optional<char> acceptedAnswer(std::string_view typed) {
    if (typed.size() != 1) return std::nullopt;
    const char c = typed[0];
    if (isAnswerLetter(c)) return c;
    if (c >= 'a' && c <= 'e') return letterOf(c - 'a');
    return std::nullopt;
}

}  // namespace marvent
