// The choices of a question put into another order: each choice's lines move together, its mark takes the
// letter of its new place, and the answer letter follows the right choice. A choice that speaks of the
// choices around it ("all of the above", "none of the above") keeps its place; a question whose choices
// name other letters ("both A and B", "A and C only"), whose choices are not recognised or whose answer
// names none of them keeps its lines as they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quiz/question.h"
#include "quiz/random_source.h"

namespace marvent {

// Why a question's choices stay in their order.
enum class ChoicesKept {
    No,             // they can move
    NotRecognised,  // no choices A, B, ... found
    AnswerNotAChoice,
    NameLetters,  // a choice names other choices by their letters
};

// How the choices of one question can move: found once per question, used for every version.
struct ChoicePlan {
    ChoicesKept kept = ChoicesKept::No;
    // For NameLetters: the letter of the choice that names others and its text (in the file's bytes); for
    // AnswerNotAChoice: the answer.
    char letter = ' ';
    std::string text;
    // Per choice, from A: the first line (from 1) of its block, how many lines its text takes, how many
    // blank lines follow before the next choice (they stay where they are), and whether it keeps its place.
    struct Block {
        int firstLine = 1;
        int lines = 1;
        int gap = 0;
        int letterAt = 0;  // the byte of its mark line that holds the letter
        bool fixed = false;
    };
    std::vector<Block> blocks;        // empty when not recognised
    std::vector<int> movableChoices;  // the choices (from 0) that do not keep their place
    // Two choices True and False or Yes and No: drawn like any others, kept in their order.
    bool keepsPairOrder = false;
    bool movable() const { return kept == ChoicesKept::No; }
};

ChoicePlan planChoices(const Question& q);

// Whether a choice's text names other choices by their letters A to the `choices`th: two letters joined
// ("A and B", "B, C or D", "A-C"), a letter after "both", "either", "neither", "only", "choice", "option",
// "answer", "except" or "letter", or before "only". Text in the file's bytes.
bool namesChoiceLetters(std::string_view text, int choices);
// Whether a choice's text speaks of the choices around it and so keeps its place: it begins with "all of
// the above", "none of the above", "both of the above", "neither of the above", "all the above", "all of
// these" or "none of these", in any case.
bool keepsItsPlace(std::string_view text);

// Whether two choices' texts are True and False or Yes and No (either order, any case, a final period
// allowed): such a pair keeps its order.
bool isAnswerPair(std::string_view first, std::string_view second);

// Why the question keeps its lines, for the warning that follows "question N: " (UTF-8); empty for a
// question whose choices can move.
std::string keptReason(const ChoicePlan& plan);

// A new order of the movable choices: order[i] is the choice (from 0) that goes to place i. The fixed
// choices stay; the others are drawn with Fisher-Yates, each order equally likely. The identity for a
// question whose choices are kept, and for a True/False or Yes/No pair (after its draw, so that the
// draws of the questions after it are as they would be).
std::vector<int> drawChoiceOrder(const ChoicePlan& plan, RandomSource& random);
// The same into `order`, whose storage is used again.
void drawChoiceOrder(const ChoicePlan& plan, RandomSource& random, std::vector<int>& order);

// `q` with its choices in `order` (as drawChoiceOrder gives it): the stem and the lines after the last
// choice as they were, each block in its new place with the letter of that place, the blank lines between
// choices where they were, the answer moved with its choice.
Question reorderChoices(const Question& q, const ChoicePlan& plan, const std::vector<int>& order);
// The same, on `q` itself.
void reorderChoicesInPlace(Question& q, const ChoicePlan& plan, const std::vector<int>& order);

// The file's letters in the new order ("CADB": the new A is the file's C); empty for a question whose
// choices are not recognised.
std::string choiceLetters(const ChoicePlan& plan, const std::vector<int>& order);

}  // namespace marvent
