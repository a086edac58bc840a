/*
 * Grades a class in two stages. Each version, the file's own order included as version 0, is first
 * turned into a table of places, so that one loop serves them all. That loop then takes each
 * student's row of codes, looks up every position in the table of the student's version, and
 * writes the mark at the file's question while counting the rights.
 */
#include "quiz/grading.h"

namespace marvent {

std::uint8_t letterCode(char c) {
    if (c >= 'A' && c <= 'E') return static_cast<std::uint8_t>(c - 'A' + 1);
    if (c >= 'a' && c <= 'e') return static_cast<std::uint8_t>(c - 'a' + 1);
    return kBlank;
}

namespace {

// What one position of a version stands for: the file's question (from 0), the right letter code in the
// version, and the file's letter code of each of the version's.
struct Place {
    int question = 0;
    std::uint8_t right = kBlank;
    // The default maps each code to itself, so a version without its own choice order keeps the
    // file's letters; index 0 keeps a blank answer blank.
    std::array<std::uint8_t, kLetters + 1> toFile{0, 1, 2, 3, 4, 5};
};

std::vector<Place> fileOrder(const Quiz& quiz) {
    std::vector<Place> places(quiz.questions.size());
    for (std::size_t q = 0; q < places.size(); ++q) {
        places[q].question = static_cast<int>(q);
        const std::string& a = quiz.questions[q].answer;
        // The file's answers are upper case; anything else matches no answer.
        if (a.size() == 1 && a[0] >= 'A' && a[0] <= 'E') places[q].right = letterCode(a[0]);
    }
    return places;
}

// Key questions count from 1, places from 0. Choices "CADB" give toFile {0, 3, 1, 4, 2, 5}: the
// version's A becomes the file's C, and E, not named, stays E.
std::vector<Place> versionOrder(const std::vector<KeyEntry>& key) {
    std::vector<Place> places(key.size());
    for (std::size_t p = 0; p < key.size(); ++p) {
        places[p].question = key[p].question - 1;
        places[p].right = letterCode(key[p].answer);
        for (std::size_t l = 0; l < key[p].choices.size() && l < kLetters; ++l)
            places[p].toFile[l + 1] = letterCode(key[p].choices[l]);
    }
    return places;
}

}  // namespace

Grades gradeResponses(const Quiz& quiz, const VersionKeys& keys, const Responses& responses) {
    Grades g;
    g.students = static_cast<int>(responses.rows.size());
    g.questions = static_cast<int>(quiz.questions.size());
    g.right.assign(g.students, 0);
    g.marks.assign(static_cast<std::size_t>(g.students) * g.questions, kBlank);
    std::map<int, std::vector<Place>> orders;
    orders[0] = fileOrder(quiz);
    for (const auto& [version, key] : keys) orders[version] = versionOrder(key);

    // With fewer positions than questions, the rest keep the kBlank that marks was filled with.
    const int positions = std::min(responses.positions, g.questions);
    const std::vector<Place>* places = &orders[0];
    int placesOf = 0;
    for (int s = 0; s < g.students; ++s) {
        const int version = responses.rows[s].version;
        if (version != placesOf) places = &orders[version], placesOf = version;
        const std::uint8_t* in = responses.answers.data() + static_cast<std::size_t>(s) * responses.positions;
        std::uint8_t* out = g.marks.data() + static_cast<std::size_t>(s) * g.questions;
        int right = 0;
        for (int p = 0; p < positions; ++p) {
            const Place& place = (*places)[p];
            const std::uint8_t code = in[p];
            // A question without a usable answer has right == kBlank, so without the first test an
            // unanswered one would count as right.
            const bool isRight = code != kBlank && code == place.right;
            // Codes stay below the mark bit: a right A that stands for the file's C is stored as 3
            // | 0x80 = 0x83.
            out[place.question] = static_cast<std::uint8_t>(place.toFile[code] | (isRight ? kRightMark : 0));
            right += isRight;
        }
        g.right[s] = right;
    }
    return g;
}

}  // namespace marvent
