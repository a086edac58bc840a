// A class's answers graded against the test as they are read, one student at a time: each answer found by
// its position in the student's version, turned into the question of the file it stands for and into the
// file's own letters, and marked right or wrong by the version's key. What is kept is what the item
// analysis needs: each student's score and right answers (a bit each), and per question the sums over the
// class. Nothing of the size of the class's answers is kept.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/answer_letter.h"
#include "quiz/question.h"

namespace marvent {

// An answer as a letter code: 0 for none, 1 to 5 for the letters A to E (kLetters, quiz/answer_letter.h).
inline constexpr std::uint8_t kBlank = 0;
// 1 to 5 for "A" to "E" (either case), 0 for anything else.
std::uint8_t letterCode(char c);

// One position of a version, as its key gives it.
struct KeyEntry {
    int question = 1;     // the question of the file, from 1
    char answer = 'A';    // the right letter in the version
    std::string choices;  // the file's letters in the version's order ("CADB": its A is the file's C); empty
                          // when the choices keep the file's order
};
// The versions other than 0 (the file's own order), each its positions in order.
using VersionKeys = std::map<int, std::vector<KeyEntry>>;

// The students of a class as read, in the order of the rows.
struct Roster {
    struct Row {
        std::size_t nameAt = 0, nameLength = 0;  // in `names`
        int version = 0;
    };
    std::string names;  // the students' names (UTF-8), one after another
    std::vector<Row> rows;

    std::string_view name(std::size_t row) const {
        return std::string_view(names).substr(rows[row].nameAt, rows[row].nameLength);
    }
};

struct Grades {
    int students = 0;
    int questions = 0;
    std::vector<int> right;  // per student: the score
    // Per question in the file's order, the students per letter code in the file's letters: blank, then A
    // to E.
    std::vector<std::array<int, kLetters + 1>> byCode;
    // Per student, `words` words: bit q set when question q (from 0) is right.
    int words = 0;
    std::vector<std::uint64_t> rightBits;

    // Per question, the right answers among `students` (their rows).
    std::vector<long long> rightAmong(const std::vector<int>& students) const;
    // Per question, the right answers of every student, and the sum of the scores of those right; quick
    // when `byScore` gives the students with equal scores side by side.
    void rightsAndScores(const std::vector<int>& byScore, std::vector<long long>& right,
                         std::vector<long long>& scoreWhenRight) const;

  private:
    // Adds the rights of `students[from, to)` to `right`, and to `weighted` times `weight`.
    void addRights(const std::vector<int>& students, std::size_t from, std::size_t to,
                   std::vector<long long>& right, std::vector<long long>* weighted, long long weight) const;
};

class Grader {
  public:
    // Every version given to add() must be 0 or one of `keys`, each key as long as the file has questions.
    Grader(const Quiz& quiz, const VersionKeys& keys);
    ~Grader();
    Grader(const Grader&) = delete;
    Grader& operator=(const Grader&) = delete;

    // One student's answers: as many letter codes as the file has questions, by position in `version`.
    void add(int version, const std::uint8_t* answers);
    // The grades of every student added, in the order they were added.
    Grades finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace marvent
