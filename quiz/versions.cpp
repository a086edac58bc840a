/*
 * Draws each version from one running generator, so the order of the draws below decides what a
 * seed yields: moving, adding or skipping one changes everything after it. Plans are made once, by
 * file position, so the question list must not change between calls.
 */
#include "quiz/versions.h"

#include "quiz/draw_order.h"

namespace marvent {

VersionDrawer::VersionDrawer(const std::vector<Question>& questions, std::uint64_t seed, bool shuffleChoices)
    : questions_(questions), random_(seed), shuffleChoices_(shuffleChoices) {
    if (shuffleChoices_) {
        plans_.reserve(questions_.size());
        for (const Question& q : questions_) plans_.push_back(planChoices(q));
    }
}

void VersionDrawer::next(Version& v) {
    v.number = ++drawn_;
    const std::vector<std::uint16_t> place = drawOrder(static_cast<int>(questions_.size()), random_);
    v.fileNumbers.resize(place.size());
    // Turns the drawn places round: place {2, 0, 1} sends question 1 to the last place and gives
    // fileNumbers {2, 3, 1}.
    for (std::size_t i = 0; i < place.size(); ++i) v.fileNumbers[place[i]] = static_cast<int>(i) + 1;
    // Assigned in place: the lines of the last version's questions take these ones' bytes.
    v.questions.resize(place.size());
    for (std::size_t p = 0; p < place.size(); ++p)
        v.questions[p] = questions_[static_cast<std::size_t>(v.fileNumbers[p] - 1)];
    // Empties letters left from an earlier use of `v`.
    v.choiceLetters.clear();
    if (!shuffleChoices_) return;
    v.choiceLetters.resize(place.size());
    std::vector<int> order;
    for (std::size_t p = 0; p < place.size(); ++p) {
        const ChoicePlan& plan = plans_[static_cast<std::size_t>(v.fileNumbers[p] - 1)];
        drawChoiceOrder(plan, random_, order);
        if (plan.movable()) reorderChoicesInPlace(v.questions[p], plan, order);
        v.choiceLetters[p] = choiceLetters(plan, order);
    }
}

}  // namespace marvent
