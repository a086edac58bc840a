/*
 * Applies a version's key in both directions: to the file's questions, to rebuild the version, and
 * to a student's answers, to bring them back to the file's order. An entry's index is the position
 * in the version, and its question, counted from 1, is used directly as an index, so it must lie
 * within the file.
 */
#include "grading/keyed_version.h"

#include "quiz/answer_letter.h"
#include "quiz/choice_shuffle.h"

namespace marvent {

Quiz keyedVersion(const Quiz& file, const std::vector<KeyEntry>& key, std::vector<std::string>& faults) {
    Quiz version;
    version.header = file.header;
    version.questions.reserve(key.size());
    for (std::size_t p = 0; p < key.size(); ++p) {
        const KeyEntry& entry = key[p];
        const std::string at =
            "position " + std::to_string(p + 1) + " (question " + std::to_string(entry.question) + "): ";
        Question q = file.questions[static_cast<std::size_t>(entry.question - 1)];
        const ChoicePlan plan = planChoices(q);
        // Choices "CADB" give 2, 0, 3, 1, the file's index of each choice in the version's order.
        // Empty choices give an empty order, which counts as identity and leaves the question as
        // it is.
        std::vector<int> order(entry.choices.size());
        bool identity = true;
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = letterIndex(entry.choices[i]);
            identity = identity && order[i] == static_cast<int>(i);
        }
        if (!identity && (!plan.movable() || order.size() != plan.blocks.size()))
            faults.push_back(at + "its choices cannot be put in the order " + entry.choices);
        else if (!identity)
            reorderChoicesInPlace(q, plan, order);
        // Compared after the reordering, because the key's letter is the version's, not the
        // file's.
        if (q.answer != std::string(1, entry.answer))
            faults.push_back(at + "the keys give the answer " + std::string(1, entry.answer) +
                             ", the question file's question gives " + q.answer);
        version.questions.push_back(std::move(q));
    }
    return version;
}

std::string answersInFileOrder(const std::vector<KeyEntry>& key, std::string_view answers) {
    std::string file(key.size(), ' ');
    for (std::size_t p = 0; p < key.size() && p < answers.size(); ++p) {
        char a = answers[p];
        const std::string& letters = key[p].choices;
        // With choices "CADB" an 'A' becomes 'C'; a blank, or a letter past the end of the
        // choices, stays as given.
        const std::size_t l = isAnswerLetter(a) ? static_cast<std::size_t>(letterIndex(a)) : letters.size();
        if (l < letters.size()) a = letters[l];
        file[static_cast<std::size_t>(key[p].question - 1)] = a;
    }
    return file;
}

}  // namespace marvent
