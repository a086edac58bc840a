// The answer letter: a question's choices are A to E, stored as the upper-case letter; a teacher may type
// it in either case.
#pragma once

#include <optional>
#include <string_view>

namespace marvent {

inline constexpr int kLetters = 5;  // A to E

// The letter of choice `index`, from 0 for A.
constexpr char letterOf(int index) {
    return static_cast<char>('A' + index);
}
// The index of `c` among A to E (0 for A), or -1 when it is none of them.
constexpr int letterIndex(char c) {
    return c >= 'A' && c <= 'E' ? c - 'A' : -1;
}
constexpr bool isAnswerLetter(char c) {
    return letterIndex(c) >= 0;
}
// The index of `c` among the letters of a question's `choices` choices (A, B, ..., on past E for a
// question read with too many, which is told apart), or -1 when it names none of them.
constexpr int choiceIndex(char c, int choices) {
    return c >= 'A' && c < 'A' + choices ? c - 'A' : -1;
}

// The stored answer letter when `typed` is exactly one of "A" to "E" or "a" to "e", else nothing.
std::optional<char> acceptedAnswer(std::string_view typed);

}  // namespace marvent
