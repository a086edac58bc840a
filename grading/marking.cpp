#include "grading/marking.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "quiz/answer_letter.h"

namespace marvent {

std::uint8_t letterCode(char c) {
    if (isAnswerLetter(c)) return static_cast<std::uint8_t>(letterIndex(c) + 1);
    if (c >= 'a' && c <= 'e') return static_cast<std::uint8_t>(c - 'a' + 1);
    return kBlank;
}

namespace {

// Sixteen bytes as one value, each operation on all of them at once (the compiler's vector extension: one
// instruction where the machine has vector registers, a loop where it has none).
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
constexpr int kChunk = 16;
constexpr int kBlock = 255;           // students a byte counter can count
constexpr std::uint8_t kNone = 0xFF;  // a right letter that no code equals, blank included
constexpr std::uint8_t kRight = 0x80;

// What one position of a version stands for: the file's question (from 0), the right letter code in the
// version, and the file's letter code of each of the version's.
struct Place {
    int question = 0;
    std::uint8_t right = kNone;
    std::array<std::uint8_t, kLetters + 1> toFile{0, 1, 2, 3, 4, 5};
};

std::vector<Place> fileOrder(const Quiz& quiz) {
    std::vector<Place> places(quiz.questions.size());
    for (std::size_t q = 0; q < places.size(); ++q) {
        places[q].question = static_cast<int>(q);
        // The file's answers are upper case; anything else matches no answer.
        const std::string& a = quiz.questions[q].answer;
        if (a.size() == 1 && isAnswerLetter(a[0])) places[q].right = letterCode(a[0]);
    }
    return places;
}

std::vector<Place> versionOrder(const std::vector<KeyEntry>& key) {
    std::vector<Place> places(key.size());
    for (std::size_t p = 0; p < key.size(); ++p) {
        places[p].question = key[p].question - 1;
        if (const std::uint8_t right = letterCode(key[p].answer)) places[p].right = right;
        for (std::size_t l = 0; l < key[p].choices.size() && l < kLetters; ++l)
            places[p].toFile[l + 1] = letterCode(key[p].choices[l]);
    }
    return places;
}

}  // namespace

// The sums of a block of up to 255 students in byte counters, added to the totals when it is full.
struct Grader::State {
    explicit State(const Quiz& quiz)
        : k(static_cast<int>(quiz.questions.size())),
          words((k + 63) / 64),
          row(static_cast<std::size_t>(k) + 8),
          fileRight(k),
          perCode(static_cast<std::size_t>(kLetters + 1) * k) {
        g.students = 0;
        g.questions = k;
        g.words = words;
        g.byCode.assign(k, {});
    }

    // Marks in the file's order, sixteen at a time, without a branch on the answers (as good as random to
    // the processor).
    void markInFileOrder(const std::uint8_t* in) {
        int q = 0;
        for (; q + kChunk <= k; q += kChunk) {
            Bytes16 a, right;
            std::memcpy(&a, in + q, kChunk);
            std::memcpy(&right, fileRight.data() + q, kChunk);
            const Bytes16 marked = a | (reinterpret_cast<Bytes16>(a == right) & kRight);
            std::memcpy(row.data() + q, &marked, kChunk);
        }
        for (; q < k; ++q) row[q] = static_cast<std::uint8_t>(in[q] | (in[q] == fileRight[q] ? kRight : 0));
    }

    void markThroughKey(const std::uint8_t* in, const std::vector<Place>& places) {
        for (int p = 0; p < k; ++p) {
            const Place& place = places[p];
            row[place.question] =
                static_cast<std::uint8_t>(place.toFile[in[p]] | (in[p] == place.right ? kRight : 0));
        }
    }

    // The marked row's letter codes into the byte counters, and its rights into the student's bits.
    void tally() {
        int q = 0;
        for (; q + kChunk <= k; q += kChunk) {
            Bytes16 m;
            std::memcpy(&m, row.data() + q, kChunk);
            const Bytes16 letter = m & 0x7F;
            for (std::uint8_t code = 1; code <= kLetters; ++code) {  // blanks: the rest
                std::uint8_t* at = perCode.data() + code * k + q;
                Bytes16 count;
                std::memcpy(&count, at, kChunk);
                count -= reinterpret_cast<Bytes16>(letter == code);  // a true lane is all ones: -1
                std::memcpy(at, &count, kChunk);
            }
        }
        for (; q < k; ++q) perCode[(row[q] & 0x7F) * k + q]++;  // blanks too: flush() overwrites them
        if (++inBlock == kBlock) flush();
    }

    // Bit q of the student's words: question q right. Eight marks at a time where the byte order allows.
    // The score: the bits set.
    int packBits() {
        const std::size_t at = g.rightBits.size();
        g.rightBits.resize(at + words, 0);
        std::uint64_t* bits = g.rightBits.data() + at;
        int q = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; q + 8 <= k; q += 8) {
                std::uint64_t w;
                std::memcpy(&w, row.data() + q, 8);
                // Bit 7 of each byte, gathered into one byte, byte i to bit i.
                const std::uint64_t eight =
                    (((w >> 7) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56;
                bits[q / 64] |= eight << (q % 64);
            }
        }
        for (; q < k; ++q) bits[q / 64] |= std::uint64_t{static_cast<std::uint8_t>(row[q] >> 7)} << (q % 64);
        int score = 0;
        for (int w = 0; w < words; ++w) score += std::popcount(bits[w]);
        return score;
    }

    void flush() {
        for (int q = 0; q < k; ++q) {
            int letters = 0;
            for (int code = 1; code <= kLetters; ++code) {
                g.byCode[q][code] += perCode[code * k + q];
                letters += perCode[code * k + q];
            }
            g.byCode[q][kBlank] += inBlock - letters;
        }
        std::fill(perCode.begin(), perCode.end(), 0);
        inBlock = 0;
    }

    const int k, words;
    std::vector<std::uint8_t> row;  // one student's marks in the file's order: letter code, 0x80 when right
    std::vector<std::uint8_t> fileRight;
    std::map<int, std::vector<Place>> orders;
    std::vector<std::uint8_t> perCode;
    int inBlock = 0;
    Grades g;
};

Grader::Grader(const Quiz& quiz, const VersionKeys& keys) : state_(std::make_unique<State>(quiz)) {
    state_->orders[0] = fileOrder(quiz);
    for (int q = 0; q < state_->k; ++q) state_->fileRight[q] = state_->orders[0][q].right;
    for (const auto& [version, key] : keys) state_->orders[version] = versionOrder(key);
}

Grader::~Grader() = default;

void Grader::add(int version, const std::uint8_t* answers) {
    State& s = *state_;
    if (version == 0)
        s.markInFileOrder(answers);
    else
        s.markThroughKey(answers, s.orders.at(version));
    s.g.right.push_back(s.packBits());
    ++s.g.students;
    s.tally();
}

Grades Grader::finish() {
    state_->flush();
    return std::move(state_->g);
}

namespace {

// Each of the 256 bytes spread to eight bytes, bit i to byte i: eight byte counters added at once.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if (b >> i & 1) t[b] |= std::uint64_t{1} << (8 * i);
    return t;
}();

}  // namespace

void Grades::addRights(const std::vector<int>& students, std::size_t from, std::size_t to,
                       std::vector<long long>& right, std::vector<long long>* weighted,
                       long long weight) const {
    // Byte counters, eight to a word (question q in byte q % 8 of word q / 8), emptied every 255 students.
    std::vector<std::uint64_t> counters(static_cast<std::size_t>(words) * 8, 0);
    const auto empty = [&] {
        for (int q = 0; q < questions; ++q) {
            const auto n = static_cast<long long>((counters[q / 8] >> (8 * (q % 8))) & 0xFF);
            right[q] += n;
            if (weighted) (*weighted)[q] += weight * n;
        }
        std::fill(counters.begin(), counters.end(), 0);
    };
    int counted = 0;
    for (std::size_t i = from; i < to; ++i) {
        const std::uint64_t* bits = rightBits.data() + static_cast<std::size_t>(students[i]) * words;
        std::uint64_t* __restrict c = counters.data();
        for (int w = 0; w < words; ++w)
            for (int j = 0; j < 8; ++j) c[w * 8 + j] += kSpread[(bits[w] >> (8 * j)) & 0xFF];
        if (++counted == kBlock) {
            empty();
            counted = 0;
        }
    }
    if (counted) empty();
}

std::vector<long long> Grades::rightAmong(const std::vector<int>& students) const {
    std::vector<long long> right(questions, 0);
    addRights(students, 0, students.size(), right, nullptr, 0);
    return right;
}

void Grades::rightsAndScores(const std::vector<int>& byScore, std::vector<long long>& right,
                             std::vector<long long>& scoreWhenRight) const {
    right.assign(questions, 0);
    scoreWhenRight.assign(questions, 0);
    for (std::size_t from = 0; from < byScore.size();) {
        std::size_t to = from + 1;
        while (to < byScore.size() && this->right[byScore[to]] == this->right[byScore[from]]) ++to;
        addRights(byScore, from, to, right, &scoreWhenRight, this->right[byScore[from]]);
        from = to;
    }
}

}  // namespace marvent
