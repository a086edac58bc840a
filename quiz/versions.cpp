#include "quiz/versions.h"

#include "quiz/draw_order.h"

namespace marvent {

std::vector<Question> Version::printed() const {
    std::vector<Question> out;
    out.reserve(questions.size());
    for (const VersionQuestion& v : questions) out.push_back(v.question);
    return out;
}

VersionDrawer::VersionDrawer(const std::vector<Question>& questions, std::uint64_t seed, bool shuffleChoices)
    : questions_(questions), random_(seed), shuffleChoices_(shuffleChoices) {
    if (shuffleChoices_) {
        plans_.reserve(questions_.size());
        for (const Question& q : questions_) plans_.push_back(planChoices(q));
    }
}

Version VersionDrawer::next() {
    Version v;
    v.number = ++drawn_;
    const std::vector<std::uint16_t> place = drawOrder(static_cast<int>(questions_.size()), random_);
    v.questions.resize(questions_.size());
    for (std::size_t i = 0; i < place.size(); ++i) {
        VersionQuestion& at = v.questions[place[i]];
        at.fileNumber = static_cast<int>(i) + 1;
        at.question = questions_[i];
    }
    if (shuffleChoices_) {
        for (VersionQuestion& at : v.questions) {
            const ChoicePlan& plan = plans_[static_cast<std::size_t>(at.fileNumber - 1)];
            const std::vector<int> order = drawChoiceOrder(plan, random_);
            at.question = reorderChoices(at.question, plan, order);
            at.choiceLetters = choiceLetters(plan, order);
        }
    }
    return v;
}

}  // namespace marvent
