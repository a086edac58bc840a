// The answer-letter rule of the append and the review.
#include "quiz/answer_letter.h"

#include <gtest/gtest.h>

namespace marvent {
namespace {

TEST(AcceptedAnswer, OnlyOneLetterFromAToEInEitherCase) {
    const struct {
        const char* typed;
        char stored;  // 0: refused
    } cases[] = {{"A", 'A'}, {"a", 'A'}, {"b", 'B'}, {"C", 'C'}, {"d", 'D'}, {"E", 'E'},
                 {"e", 'E'}, {"F", 0},   {"f", 0},   {"", 0},    {"AB", 0},  {"A ", 0},
                 {" A", 0},  {"1", 0},   {"@", 0},   {"`", 0}};
    for (const auto& c : cases) EXPECT_EQ(acceptedAnswer(c.typed).value_or(0), c.stored) << c.typed;
}

}  // namespace
}  // namespace marvent
