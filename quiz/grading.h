// A class's answers graded against the test: each answer found by its position in the student's version,
// turned into the question of the file it stands for and into the file's own letters, and marked right
// or wrong by the version's key.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/question.h"

namespace marvent {

// An answer in the tables: 0 for none, 1 to 5 for the letters A to E.
inline constexpr int kLetters = 5;
inline constexpr std::uint8_t kBlank = 0;
inline constexpr std::uint8_t kRightMark = 0x80;  // in Grades::marks: the answer is right
// 1 to 5 for "A" to "E" (either case), 0 for anything else.
std::uint8_t letterCode(char c);
inline char letterOf(std::uint8_t code) {
    return code == kBlank ? ' ' : static_cast<char>('A' + code - 1);
}

// One position of a version, as its key gives it.
struct KeyEntry {
    int question = 1;     // the question of the file, from 1
    char answer = 'A';    // the right letter in the version
    std::string choices;  // the file's letters in the version's order ("CADB": its A is the file's C); empty
                          // when the choices keep the file's order
};
// The versions other than 0 (the file's own order), each its positions in order.
using VersionKeys = std::map<int, std::vector<KeyEntry>>;

// The answers of a class as read, one row per student in the order of the rows.
struct Responses {
    struct Row {
        std::size_t nameAt = 0, nameLength = 0;  // in `names`
        int version = 0;
    };
    int positions = 0;  // answers per row: the test's questions
    std::string names;  // the students' names (UTF-8), one after another
    std::vector<Row> rows;
    std::vector<std::uint8_t> answers;  // rows x positions letter codes, in the version's letters

    std::string_view name(std::size_t row) const {
        return std::string_view(names).substr(rows[row].nameAt, rows[row].nameLength);
    }
};

struct Grades {
    int students = 0;
    int questions = 0;
    std::vector<int> right;           // per student
    std::vector<std::uint8_t> marks;  // students x questions in the file's order: the letter code in the
                                      // file's letters, with kRightMark when right
};

// Every version of `responses` must be 0 or one of `keys`, each key as long as the file has questions.
Grades gradeResponses(const Quiz& quiz, const VersionKeys& keys, const Responses& responses);

}  // namespace marvent
