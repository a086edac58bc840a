// Versions of a test: the file's questions in a new order for each version, and with shuffled choices
// their choices too. One generator, seeded once, draws the versions one after another: version 1's order
// of the questions, then the order of the choices of each of its questions from its first place to its
// last, then version 2, and so on. The same questions, seed and options give the same versions on every
// machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quiz/choice_shuffle.h"
#include "quiz/question.h"
#include "quiz/random_source.h"

namespace marvent {

inline constexpr int kMostVersions = 99;

// One version: its questions in its order, as it prints them (choices in their new order, the answer
// moved), and beside each its number in the file and, with shuffled choices, the file's letters in the
// version's order ("CADB": the version's A is the file's C; empty when its choices were not recognised).
struct Version {
    int number = 1;  // from 1
    std::vector<Question> questions;
    std::vector<int> fileNumbers;            // from 1
    std::vector<std::string> choiceLetters;  // empty unless choices are shuffled
};

class VersionDrawer {
  public:
    // Keeps a reference to `questions`, which must outlive it. With `shuffleChoices`, each question's
    // choices are planned once (plans()).
    VersionDrawer(const std::vector<Question>& questions, std::uint64_t seed, bool shuffleChoices);

    // The next version (1, 2, ...) into `version`, whose storage is used again.
    void next(Version& version);

    // Per question of the file, how its choices move (empty without shuffled choices).
    const std::vector<ChoicePlan>& plans() const { return plans_; }

  private:
    const std::vector<Question>& questions_;
    RandomSource random_;
    bool shuffleChoices_;
    std::vector<ChoicePlan> plans_;
    int drawn_ = 0;
};

}  // namespace marvent
