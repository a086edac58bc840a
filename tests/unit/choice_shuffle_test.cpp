// Choices put into a new order: which questions may be shuffled, how the lines move, and that every order
// of the movable choices is equally likely while "all of the above" keeps its place.
#include "quiz/choice_shuffle.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "quiz/choices.h"

namespace marvent {
namespace {

Question question(const std::vector<std::string>& lines, const std::string& answer) {
    Question q;
    // The vector counts from 0 but setLine from 1; lines not given stay as a new Question has
    // them.
    for (std::size_t k = 0; k < lines.size(); ++k) q.setLine(static_cast<int>(k) + 1, lines[k]);
    q.answer = answer;
    return q;
}

// Gives one string for each of the kQuestionLines lines, blank ones included, so an expected list
// must name the blank lines too.
std::vector<std::string> trimmed(const Question& q) {
    std::vector<std::string> out;
    for (int k = 1; k <= kQuestionLines; ++k) out.emplace_back(q.trimmedLine(k));
    return out;
}

// A lone A is mostly an article or part of a name, so "A dog" and "Vitamin A" must not count,
// while letters joined by "and", "or", a comma or a dash do.
TEST(ChoiceShuffle, ChoicesThatNameOtherLettersAreFound) {
    const struct {
        const char* text;
        bool names;
    } cases[] = {
        {"Both A and B", true},
        {"A and C only", true},
        {"A, B or C", true},
        {"B-D", true},
        {"only B", true},
        {"neither A nor B", true},
        {"Answers B through D", true},
        {"all of the above except B", true},
        {"both a and b", true},
        {"C only", true},
        {"A dog", false},
        {"A cat and a dog", false},
        {"Vitamin A", false},
        {"Plan A or plan B", false},
        {"E and F", false},  // no such choices
        {"only a few", false},
        {"", false},
    };
    // The 4 is the number of choices, which makes A to D the letters that can be named; that is
    // why "E and F" is expected to be false.
    for (const auto& c : cases) EXPECT_EQ(namesChoiceLetters(c.text, 4), c.names) << c.text;
}

// The phrase has to open the text: words after it do no harm, as in "all of the above are wrong",
// but "the above, all of it" is free to move. Case and a final full stop do not matter.
TEST(ChoiceShuffle, ChoicesThatSpeakOfTheOthersKeepTheirPlace) {
    const struct {
        const char* text;
        bool keeps;
    } cases[] = {
        {"All of the above", true},      {"none of the above.", true}, {"NONE OF THESE", true},
        {"All the above", true},         {"Both of the above", true},  {"all of the above are wrong", true},
        {"All of them", false},          {"Above all", false},         {"None", false},
        {"the above, all of it", false},
    };
    for (const auto& c : cases) EXPECT_EQ(keepsItsPlace(c.text), c.keeps) << c.text;
}

// A choice here may run over two lines and have a blank line behind it, to show which of these
// travel with the text and which belong to the place.
TEST(ChoiceShuffle, LinesMoveWithTheirChoiceAndTakeTheLetterOfTheirPlace) {
    const Question q = question(
        {
            "Which of these is a mammal?",
            "  (A) A trout",
            "  (B) A whale, which breathes air",
            "      through a blowhole",
            "",
            "  (C) A shark",
            "  (D) None of the above",
            "",
        },
        "B");
    const ChoicePlan plan = planChoices(q);
    ASSERT_TRUE(plan.movable()) << keptReason(plan);
    ASSERT_EQ(plan.blocks.size(), 4u);
    // Block 1 is choice B: its text takes two lines, and the one blank line behind it is counted
    // apart as its gap.
    EXPECT_EQ(plan.blocks[1].lines, 2);
    EXPECT_EQ(plan.blocks[1].gap, 1);
    EXPECT_TRUE(plan.blocks[3].fixed);

    // The order gives, for each new place, the old index of the choice that goes there: whale (1),
    // shark (2), trout (0), and the fixed last one (3). The whale takes its second line along, but
    // the blank line stays behind the second place, now the shark's.
    const Question moved = reorderChoices(q, plan, {1, 2, 0, 3});
    EXPECT_EQ(trimmed(moved), (std::vector<std::string>{
                                  "Which of these is a mammal?",
                                  "  (A) A whale, which breathes air",
                                  "      through a blowhole",
                                  "  (B) A shark",
                                  "",
                                  "  (C) A trout",
                                  "  (D) None of the above",
                                  "",
                              }));
    // The right choice was B, old index 1, which now stands first.
    EXPECT_EQ(moved.answer, "A");
    // Read by new place, the string gives the old letters: place A holds the old B, place B the
    // old C, place C the old A.
    EXPECT_EQ(choiceLetters(plan, {1, 2, 0, 3}), "BCAD");
    EXPECT_EQ(moved.masterNumber, q.masterNumber);
    EXPECT_EQ(moved.reference, q.reference);
}

// A plan that cannot be shuffled must still accept a drawn order and give back the question
// unchanged, so callers need no special case. The last entry can be shuffled and shows that its
// reason is then empty.
TEST(ChoiceShuffle, QuestionsThatCannotBeShuffledKeepTheirLinesAndSayWhy) {
    const struct {
        std::vector<std::string> lines;
        std::string answer;
        ChoicesKept kept;
        std::string reason;
    } cases[] = {
        {{"Is water wet?", "Yes or no"},
         "A",
         ChoicesKept::NotRecognised,
         "no choices recognised (lines \"A. \", \"B. \", ...); its lines keep their order"},
        {{"Pick:", "A. red", "B. blue", "C. Both A and B"},
         "C",
         ChoicesKept::NameLetters,
         "choice C (\"Both A and B\") names other choices by their letters; its choices keep their order"},
        {{"Pick:", "A. red", "B. blue"},
         "D",
         ChoicesKept::AnswerNotAChoice,
         "its answer D names none of its choices A to B; its choices keep their order"},
        {{"Pick:", "A. red", "B. blue"},
         " ",
         ChoicesKept::AnswerNotAChoice,
         "it has no answer; its choices keep their order"},
        {{"Pick:", "A. red", "B. blue"}, "B", ChoicesKept::No, ""},
    };
    RandomSource random(7);
    for (const auto& c : cases) {
        const Question q = question(c.lines, c.answer);
        const ChoicePlan plan = planChoices(q);
        EXPECT_EQ(plan.kept, c.kept) << c.lines[1];
        EXPECT_EQ(keptReason(plan), c.reason);
        if (plan.movable()) continue;
        for (int i = 0; i < 20; ++i) {
            const Question same = reorderChoices(q, plan, drawChoiceOrder(plan, random));
            // Compares the lines as stored, not trimmed, so a change in blanks alone would fail
            // too.
            EXPECT_EQ(same.lines, q.lines);
            EXPECT_EQ(same.answer, q.answer);
        }
    }
}

// Three choices can move, which makes 3! = 6 orders, each expected 1000 times in 6000 draws. The
// fixed seed makes the outcome the same on every run.
TEST(ChoiceShuffle, EveryOrderOfTheMovableChoicesIsEquallyLikelyAndAllOfTheAboveStaysLast) {
    const Question q = question({"Which are prime?", "A. 2", "B. 3", "C. 5", "D. All of the above"}, "D");
    const ChoicePlan plan = planChoices(q);
    ASSERT_TRUE(plan.movable());
    RandomSource random(20240901);
    constexpr int kDraws = 6000;
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < kDraws; ++i) {
        const std::vector<int> order = drawChoiceOrder(plan, random);
        ++seen[order];
        const Question moved = reorderChoices(q, plan, order);
        ASSERT_EQ(moved.trimmedLine(5), "D. All of the above");
        ASSERT_EQ(moved.answer, "D");
    }
    // Must come before the sum, which runs over the orders seen: one that never came up would add
    // nothing to it.
    ASSERT_EQ(seen.size(), 6u);
    double chiSquare = 0;
    const double expected = kDraws / 6.0;
    // An order drawn 1050 times adds 50 * 50 / 1000 = 2.5.
    for (const auto& [order, n] : seen) chiSquare += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chiSquare, 20.5);  // 5 degrees of freedom: 20.5 is exceeded by chance once in a thousand
}

TEST(ChoiceShuffle, TheAnswerFollowsTheRightChoiceWhateverTheOrder) {
    const Question q =
        question({"Capital of France?", "A. Lyon", "B. Paris", "C. Nice", "D. Lille", "E. Brest"}, "B");
    const ChoicePlan plan = planChoices(q);
    RandomSource random(99);
    for (int i = 0; i < 200; ++i) {
        const std::vector<int> order = drawChoiceOrder(plan, random);
        const Question moved = reorderChoices(q, plan, order);
        // The choices are recognised afresh from the moved lines, so the test depends on the text
        // a student would read and not on the plan.
        const auto r = recogniseChoices(moved);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->choices.size(), 5u);
        ASSERT_NE(r->answerChoice(moved.answer), nullptr);
        EXPECT_EQ(r->answerChoice(moved.answer)->text(), "Paris");
        const std::string letters = choiceLetters(plan, order);
        for (std::size_t c = 0; c < letters.size(); ++c)
            EXPECT_EQ(r->choices[c].text(), recogniseChoices(q)->choices[letters[c] - 'A'].text());
    }
}

// Both answers must make up a pair, in either order, with case and a full stop ignored; a mixed
// pair, a third choice or further words make it an ordinary question. A kept pair must still use
// up its draw, or the questions after it would come out differently under the same seed.
TEST(ChoiceShuffle, TrueFalseAndYesNoKeepTheirOrderAndStillTakeTheirDraw) {
    const struct {
        std::vector<std::string> lines;
        bool kept;
    } cases[] = {
        {{"Q", "A. True", "B. False"}, true},
        {{"Q", "A. FALSE.", "B. true"}, true},
        {{"Q", "A. Yes", "B. No."}, true},
        {{"Q", "A. True", "B. No"}, false},
        {{"Q", "A. True", "B. False", "C. Maybe"}, false},
        {{"Q", "A. True story", "B. False"}, false},
    };
    const Question next = question({"Q", "A. 1", "B. 2", "C. 3", "D. 4"}, "A");
    const ChoicePlan nextPlan = planChoices(next);
    for (const auto& c : cases) {
        const Question q = question(c.lines, "A");
        const ChoicePlan plan = planChoices(q);
        EXPECT_EQ(plan.keepsPairOrder, c.kept) << c.lines[1];
        // The draw of the question after it is the same as after any two choices that move.
        RandomSource withPair(7), withPlain(7);
        const Question plain = question({"Q", "A. x", "B. y"}, "A");
        const ChoicePlan plainPlan = planChoices(plain);
        for (int i = 0; i < 20; ++i) {
            const std::vector<int> order = drawChoiceOrder(plan, withPair);
            if (c.kept) {
                ASSERT_EQ(reorderChoices(q, plan, order).lines, q.lines);
            }
            // The second source draws for an ordinary question with as many choices. The case with
            // three has no plain partner here, so it is measured against its own plan.
            if (plan.blocks.size() == 2)
                drawChoiceOrder(plainPlan, withPlain);
            else
                drawChoiceOrder(plan, withPlain);
            // Equal orders show that both sources stand at the same point. Four choices have 24
            // orders, so one match could be chance, but twenty rounds in a row hardly can.
            ASSERT_EQ(drawChoiceOrder(nextPlan, withPair), drawChoiceOrder(nextPlan, withPlain));
        }
    }
}

}  // namespace
}  // namespace marvent
