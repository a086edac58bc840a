// A version of the test rebuilt from its key (KEYS.CSV of the versions command): the file's questions in the
// version's order, each with its choices in the version's order, as the version's printed test shows them;
// and a student's answers to it taken back to the file's order and letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grading/marking.h"
#include "quiz/question.h"

namespace marvent {

// The version of `file` that `key` describes (one entry per position, every question once). A position
// whose choices cannot be put in the key's order, or whose right letter is not the key's, is a fault
// ("position 3: ..."): the key was not made from these questions.
Quiz keyedVersion(const Quiz& file, const std::vector<KeyEntry>& key, std::vector<std::string>& faults);

// `answers` (one byte per position of the version, ' ' for none) in the file's order and letters.
std::string answersInFileOrder(const std::vector<KeyEntry>& key, std::string_view answers);

}  // namespace marvent
