/*
 * Shuffles the choices of a question while its text and answer stay consistent. planChoices splits
 * the question into blocks of lines and notes what must not move; drawChoiceOrder turns the plan
 * and a random source into an order; reorderChoicesInPlace moves the lines, rewrites the letters
 * and changes the answer to match. Throughout, order[i] is the old index of the choice that now
 * stands at place i. A plan belongs to the question it was made from, as it holds line numbers and
 * byte positions of that question.
 */
#include "quiz/choice_shuffle.h"

#include <algorithm>
#include <array>

#include "codepage/file_text.h"
#include "codepage/letter_case.h"
#include "quiz/answer_letter.h"
#include "quiz/choices.h"
#include "quiz/draw_order.h"

namespace marvent {

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Letters, digits and the code page's letters above 127 make words; everything else parts them.
bool isWordByte(char c) {
    // Plain char may be signed, and the bytes above 127 would then compare as negative.
    const auto b = static_cast<unsigned char>(c);
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b >= 128;
}

// The words are views into `text`, which must outlive them. Punctuation parts words, so "A-C"
// gives "A" and "C".
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !isWordByte(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && isWordByte(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Only `word` is folded to lower case; `lower` must be in lower case already or it never matches.
bool sameWord(std::string_view word, std::string_view lower) {
    if (word.size() != lower.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (asciiLower(word[i]) != lower[i]) return false;
    }
    return true;
}

bool isOneOf(std::string_view word, std::initializer_list<std::string_view> list) {
    return std::any_of(list.begin(), list.end(), [&](std::string_view w) { return sameWord(word, w); });
}

// The letter of a choice (upper case, or lower case when `lower`) standing alone as a word.
bool isChoiceLetter(std::string_view word, int choices, bool lower) {
    if (word.size() != 1) return false;
    const char first = lower ? 'a' : 'A';
    // With 4 choices only A to D count, so an E in the text is an ordinary word.
    return word[0] >= first && word[0] < first + choices;
}

// The byte of a choice's mark line that holds its letter: after leading blanks and an opening parenthesis.
int letterIndex(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i < line.size() && line[i] == '(') ++i;
    return static_cast<int>(i);
}

}  // namespace

bool namesChoiceLetters(std::string_view text, int choices) {
    const std::vector<std::string_view> words = wordsOf(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Each case is tried on its own, so both letters of a pair must have the same case: "a or
        // b" counts, "a or B" does not.
        for (const bool lower : {false, true}) {
            if (!isChoiceLetter(words[i], choices, lower)) continue;
            // Another letter after nothing but joining words: "A and B", "A, B or C", "A-C".
            std::size_t j = i + 1;
            while (j < words.size() && isOneOf(words[j], {"and", "or", "nor", "to", "through", "but", "not"}))
                ++j;
            if (j < words.size() && isChoiceLetter(words[j], choices, lower)) return true;
            if (lower) continue;  // a lone "a" is the article
            // A single capital needs a telling neighbour: "only B" and "B only" name a choice,
            // "vitamin A" does not.
            if (i > 0 &&
                isOneOf(words[i - 1], {"both", "either", "neither", "only", "choice", "choices", "option",
                                       "options", "answer", "answers", "except", "letter", "letters"}))
                return true;
            if (i + 1 < words.size() && sameWord(words[i + 1], "only")) return true;
        }
    }
    return false;
}

// Compares only the first words of the text, so "All of the above are correct" matches too, while
// a phrase further on in the text does not.
bool keepsItsPlace(std::string_view text) {
    static const std::array<std::vector<std::string_view>, 7> phrases = {{
        {"all", "of", "the", "above"},
        {"none", "of", "the", "above"},
        {"both", "of", "the", "above"},
        {"neither", "of", "the", "above"},
        {"all", "the", "above"},
        {"all", "of", "these"},
        {"none", "of", "these"},
    }};
    const std::vector<std::string_view> words = wordsOf(text);
    for (const auto& phrase : phrases) {
        if (words.size() < phrase.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < phrase.size() && match; ++i) match = sameWord(words[i], phrase[i]);
        if (match) return true;
    }
    return false;
}

bool isAnswerPair(std::string_view first, std::string_view second) {
    const auto word = [](std::string_view text) {
        const std::vector<std::string_view> words = wordsOf(text);
        std::size_t end = text.size();
        while (end > 0 && isSpace(text[end - 1])) --end;
        // At most one final period is dropped: "True." still counts as the word, "True!" fails the
        // comparison below and gives an empty view, which matches neither pair.
        if (end > 0 && text[end - 1] == '.') --end;
        // One word and nothing else but blanks and a final period.
        if (words.size() != 1) return std::string_view();
        std::size_t start = 0;
        while (start < end && isSpace(text[start])) ++start;
        return text.substr(start, end - start) == words[0] ? words[0] : std::string_view();
    };
    const std::string_view a = word(first), b = word(second);
    const auto pair = [&](std::string_view x, std::string_view y) {
        // Either order will do, but both words must come from the same pair: "No" and "Yes" match,
        // "True" and "No" do not.
        return (sameWord(a, x) && sameWord(b, y)) || (sameWord(a, y) && sameWord(b, x));
    };
    return pair("true", "false") || pair("yes", "no");
}

ChoicePlan planChoices(const Question& q) {
    ChoicePlan plan;
    const std::optional<RecognisedQuestion> r = recogniseChoices(q);
    if (!r) {
        plan.kept = ChoicesKept::NotRecognised;
        return plan;
    }
    const int count = static_cast<int>(r->choices.size());
    for (const Choice& c : r->choices) {
        ChoicePlan::Block b;
        b.firstLine = c.firstLine;
        // The blank lines at the end of a choice part it from the next one; they stay where they are.
        int lines = static_cast<int>(c.lines.size());
        while (lines > 1 && c.lines[static_cast<std::size_t>(lines - 1)].empty()) --lines;
        b.lines = lines;
        b.gap = static_cast<int>(c.lines.size()) - lines;
        // firstLine counts from 1, the array from 0. For "(B) two" the letter is at byte 1.
        b.letterAt = letterIndex(q.lines[static_cast<std::size_t>(c.firstLine - 1)]);
        const std::string text = c.text();
        b.fixed = keepsItsPlace(text);
        // The index this block is about to get, so it must be taken before the push below.
        if (!b.fixed) plan.movableChoices.push_back(static_cast<int>(plan.blocks.size()));
        plan.blocks.push_back(b);
        // The first choice that names letters is the one reported. The loop still goes on, so that
        // the plan describes every block even when the order is kept.
        if (plan.kept == ChoicesKept::No && namesChoiceLetters(text, count)) {
            plan.kept = ChoicesKept::NameLetters;
            plan.letter = c.letter;
            plan.text = text;
        }
    }
    plan.keepsPairOrder = count == 2 && isAnswerPair(r->choices[0].text(), r->choices[1].text());
    // Checked only when no choice names letters, so that reason wins when both apply.
    if (plan.kept == ChoicesKept::No && !r->answerChoice(q.answer)) {
        plan.kept = ChoicesKept::AnswerNotAChoice;
        // A blank stands for a missing answer; keptReason words its message by it.
        plan.letter = q.answer.empty() ? ' ' : q.answer[0];
    }
    return plan;
}

std::string keptReason(const ChoicePlan& plan) {
    // The maximum keeps a plan without blocks at A instead of a letter before it; 4 blocks give D.
    const std::string last(1, letterOf(std::max<int>(1, static_cast<int>(plan.blocks.size())) - 1));
    switch (plan.kept) {
        case ChoicesKept::No: return "";
        case ChoicesKept::NotRecognised:
            return "no choices recognised (lines \"A. \", \"B. \", ...); its lines keep their order";
        case ChoicesKept::AnswerNotAChoice:
            if (plan.letter == ' ') return "it has no answer; its choices keep their order";
            return "its answer " + fileTextToUtf8(std::string(1, plan.letter)) +
                   " names none of its choices A to " + last + "; its choices keep their order";
        case ChoicesKept::NameLetters:
            return "choice " + std::string(1, plan.letter) + " (\"" + fileTextToUtf8(plan.text) +
                   "\") names other choices by their letters; its choices keep their order";
    }
    return "";
}

void drawChoiceOrder(const ChoicePlan& plan, RandomSource& random, std::vector<int>& order) {
    order.resize(plan.blocks.size());
    // Starts with every choice in its own place; fixed choices are not touched again and so stay
    // there.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    if (!plan.movable()) return;
    const std::vector<int>& movable = plan.movableChoices;
    // Drawn before the pair is looked at, so a true/false question uses the random source just as
    // another question with two movable choices does.
    const std::vector<std::uint16_t> place = drawOrder(static_cast<int>(movable.size()), random);
    if (plan.keepsPairOrder) return;
    // Movable choice k goes to the place of movable choice place[k], which needs each index in
    // `place` exactly once. With D fixed, movable {0, 1, 2} and place {2, 0, 1} give order {1, 2,
    // 0, 3}.
    for (std::size_t k = 0; k < movable.size(); ++k)
        order[static_cast<std::size_t>(movable[place[k]])] = movable[k];
}

std::vector<int> drawChoiceOrder(const ChoicePlan& plan, RandomSource& random) {
    std::vector<int> order;
    drawChoiceOrder(plan, random, order);
    return order;
}

void reorderChoicesInPlace(Question& q, const ChoicePlan& plan, const std::vector<int>& order) {
    // An order of another length cannot belong to this plan; the question is left as it is.
    if (plan.blocks.empty() || order.size() != plan.blocks.size()) return;
    // Every line goes to one place: the lines are moved, never copied.
    std::array<std::string, kQuestionLines> was;
    // q.lines is now all empty strings, so every line from 1 to kQuestionLines has to be put back
    // below.
    std::swap(was, q.lines);
    const auto put = [&](int to, int from) {
        q.lines[static_cast<std::size_t>(to - 1)] = std::move(was[static_cast<std::size_t>(from - 1)]);
    };
    int to = 1;
    for (; to < plan.blocks.front().firstLine; ++to) put(to, to);  // the stem
    for (std::size_t i = 0; i < order.size(); ++i) {
        const ChoicePlan::Block& moved = plan.blocks[static_cast<std::size_t>(order[i])];
        const int markLine = to;
        for (int k = 0; k < moved.lines; ++k) put(to++, moved.firstLine + k);
        // Done after the move, since only then does the mark line hold the moved choice's text;
        // letterAt is that choice's own position, not that of the place it goes to.
        q.lines[static_cast<std::size_t>(markLine - 1)][static_cast<std::size_t>(moved.letterAt)] =
            letterOf(i);
        // The gap belongs to the place, not to the moved choice, so the spacing between places
        // stays the same.
        const ChoicePlan::Block& here = plan.blocks[i];
        for (int k = 0; k < here.gap; ++k) put(to++, here.firstLine + here.lines + k);
    }
    for (; to <= kQuestionLines; ++to) put(to, to);  // the lines after the last choice
    // Finds where the old right choice went: with order {2, 0, 1} an answer A, index 0, is found
    // at place 1 and becomes B. An empty answer looks for -1, which no order holds, and stays
    // empty.
    const auto answer =
        std::find(order.begin(), order.end(), q.answer.empty() ? -1 : letterIndex(q.answer[0]));
    if (plan.movable() && answer != order.end())
        q.answer.assign(1, letterOf(static_cast<int>(answer - order.begin())));
}

Question reorderChoices(const Question& q, const ChoicePlan& plan, const std::vector<int>& order) {
    Question out = q;
    reorderChoicesInPlace(out, plan, order);
    return out;
}

// Gives the old letters in their new sequence: order {1, 2, 0, 3} reads "BCAD", so the new A was B
// before.
std::string choiceLetters(const ChoicePlan& plan, const std::vector<int>& order) {
    if (plan.blocks.empty()) return "";
    std::string letters;
    for (int c : order) letters += letterOf(c);
    return letters;
}

}  // namespace marvent
