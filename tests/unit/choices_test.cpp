// The choice recogniser and the layout of a stem and choices into record lines.
#include "quiz/choices.h"

#include <gtest/gtest.h>

#include "quiz/question_layout.h"

namespace marvent {
namespace {

Question withLines(std::initializer_list<std::string_view> lines) {
    Question q;
    int k = 1;
    for (std::string_view l : lines) q.setLine(k++, l);
    return q;
}

TEST(Choices, StemChoicesAndContinuations) {
    const auto r = recogniseChoices(
        withLines({"Which is a prime", "number?", "A. 4", "(B) 7, which is", "   odd", " C: 9", "D) 10"}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->stem, (std::vector<std::string>{"Which is a prime", "number?"}));
    ASSERT_EQ(r->choices.size(), 4u);
    // A continuation loses its indent and is joined to the choice by a single blank.
    EXPECT_EQ(r->choices[1].text(), "7, which is odd");
    EXPECT_EQ(r->choices[2].text(), "9");
    // Lines count from 1 over the whole question: two of stem, A on 3, B on 4 and 5, C on 6, D on
    // 7.
    EXPECT_EQ(r->choices[3].firstLine, 7);
    EXPECT_EQ(r->answerChoice("D")->letter, 'D');
    EXPECT_EQ(r->answerChoice("E"), nullptr);
}

TEST(Choices, MarksOnlyInOrderAndWithABlankBehind) {
    struct Case {
        std::initializer_list<std::string_view> lines;
        int choices;  // -1: not recognised
    };
    // A mark out of turn is read as ordinary text of the choice before it. The last case shows
    // that the marks end at E: the F line adds no sixth choice.
    const Case cases[] = {
        {{"Q", "A. x", "C. y"}, -1},         // C out of order continues A
        {{"Q", "A.x", "B. y"}, -1},          // no blank after the mark
        {{"Q", "a. x", "b. y"}, -1},         // lower case is no mark
        {{"Q", "A. x", "B. y", "A. z"}, 2},  // a second A continues B
        {{"Q", "A.", "B."}, 2},              // empty choices still count
        {{"A. x", "B. y"}, 2},               // no stem
        {{"Q", "A. x"}, -1},                 // one choice is none
        {{"Q", "A. 1", "B. 2", "C. 3", "D. 4", "E. 5", "F. 6"}, 5},
    };
    for (const Case& c : cases) {
        const auto r = recogniseChoices(withLines(c.lines));
        EXPECT_EQ(r ? static_cast<int>(r->choices.size()) : -1, c.choices) << *c.lines.begin() << " ...";
    }
}

// The long stem line would need 50 + 1 + 40 = 91 characters and breaks at its blank, without an
// indent. Choice B would need 3 + 70 + 1 + 10 = 84, and its second line is indented by the width
// of "B. ".
TEST(QuestionLayout, WrapsAtBlanksAndIndentsContinuations) {
    const std::string longStem(50, 'a');
    const auto lines = layoutQuestion({longStem + " " + std::string(40, 'b'), "short"},
                                      {"yes", std::string(70, 'c') + " " + std::string(10, 'd')});
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], longStem);
    EXPECT_EQ(lines[1], std::string(40, 'b'));
    EXPECT_EQ(lines[2], "short");
    EXPECT_EQ(lines[3], "A. yes");
    EXPECT_EQ(lines[4], "B. " + std::string(70, 'c'));
    EXPECT_EQ(lines[5], "   " + std::string(10, 'd'));
}

// The mark takes 3 of the 79 columns, so 76 letters fit on the first line and the other 24 follow.
TEST(QuestionLayout, AWordLongerThanALineIsBrokenNotLost) {
    const auto lines = wrapText(std::string(100, 'x'), "A. ", "   ", 79);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "A. " + std::string(76, 'x'));
    EXPECT_EQ(lines[1], "   " + std::string(24, 'x'));
}

TEST(QuestionLayout, LeadingBlanksOfAStemLineStay) {
    EXPECT_EQ(wrapText("  indented", "", "", 79), std::vector<std::string>{"  indented"});
    // Empty text still yields one line, so a blank stem line is not dropped.
    EXPECT_EQ(wrapText("", "", "", 79), std::vector<std::string>{""});
}

}  // namespace
}  // namespace marvent
