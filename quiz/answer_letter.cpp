/*
 * Takes the typed text untrimmed: "b" gives 'B', while "", "b " and "F" give nothing.
 */
#include "quiz/answer_letter.h"

namespace marvent {

std::optional<char> acceptedAnswer(std::string_view typed) {
    if (typed.size() != 1) return std::nullopt;
    const char c = typed[0];
    if (c >= 'A' && c <= 'E') return c;
    if (c >= 'a' && c <= 'e') return static_cast<char>(c - 'a' + 'A');
    return std::nullopt;
}

}  // namespace marvent
