// Question files for the sort's tests, and what a sorted file must be: the same header, end record and
// trailing bytes, and the same questions each once in some order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/menu.h"
#include "tests/support/session.h"

namespace marvent::test {

struct QuizFixture {
    // A header with a grade record, `count` questions with their master numbers 1 to count, the end
    // record, and bytes behind it (one more record and part of another) that no reader looks at.
    explicit QuizFixture(int count);
    std::string bytes() const;

    std::string header;
    std::vector<std::string> questions;
    std::string endAndTail;
};

// The file holds the fixture's header, end record and tail byte for byte, and its questions in some
// order, each whole and each once.
::testing::AssertionResult isPermutationOf(const QuizFixture& f, const std::string& file);
// The master numbers of records 2 to questions + 1: the order of the questions.
std::vector<int> orderOf(const std::string& file, int questions);

}  // namespace marvent::test
