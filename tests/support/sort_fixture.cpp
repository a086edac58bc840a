/*
 * Builds a question file in memory as whole records and checks a sorted copy of it. The
 * constructor fills three parts, which bytes() joins in file order. isPermutationOf compares a
 * result with those parts, and orderOf reads out the resulting sequence.
 */
#include "tests/support/sort_fixture.h"

#include <algorithm>

#include "quizfile/record_layout.h"

namespace marvent::test {

QuizFixture::QuizFixture(int count) {
    // The header is record 1 and the questions start at record 2, so with 3 questions the end
    // record is number 5.
    const auto endRecord = static_cast<std::int16_t>(count + 2);
    header = headerRecord(endRecord, 3, "ANN LEE", 7, "HDR01");
    for (int n = 1; n <= count; ++n) {
        const std::string tag = std::to_string(n);
        // The master number n is what tells questions apart: the reference keeps two digits of n,
        // so 12 and 123 both give "R12".
        questions.push_back(
            questionRecord({"QUESTION " + tag, "A) " + tag, "B) ", "", "", "", "", "LAST " + tag},
                           static_cast<char>('A' + n % 5), static_cast<std::int16_t>(n),
                           "R" + tag.substr(0, 2), static_cast<char>('a' + n % 26)));
    }
    endAndTail =
        endOfListRecord(endRecord) + questionRecord({"AFTER THE END"}, 'E', 999) + std::string(100, 't');
}

std::string QuizFixture::bytes() const {
    std::string b = header;
    for (const std::string& q : questions) b += q;
    return b + endAndTail;
}

::testing::AssertionResult isPermutationOf(const QuizFixture& f, const std::string& file) {
    const std::string original = f.bytes();
    if (file.size() != original.size())
        return ::testing::AssertionFailure() << "size " << file.size() << " instead of " << original.size();
    if (file.compare(0, kRecordSize, f.header) != 0) return ::testing::AssertionFailure() << "header changed";
    // The size check above keeps this offset inside the file.
    const std::size_t tail = (f.questions.size() + 1) * kRecordSize;
    if (file.compare(tail, std::string::npos, f.endAndTail) != 0)
        return ::testing::AssertionFailure() << "end record or what follows it changed";
    std::vector<std::string> now, before = f.questions;
    for (std::size_t n = 0; n < f.questions.size(); ++n)
        now.push_back(recordAt(file, static_cast<int>(n + 2)));
    // With both lists sorted, order no longer matters, but a question doubled in place of a lost
    // one still shows.
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    if (now != before) return ::testing::AssertionFailure() << "questions lost, doubled or changed";
    return ::testing::AssertionSuccess();
}

std::vector<int> orderOf(const std::string& file, int questions) {
    std::vector<int> order;
    for (int n = 2; n < questions + 2; ++n) {
        RecordBuffer r;
        const std::string bytes = recordAt(file, n);
        std::copy(bytes.begin(), bytes.end(), r.begin());
        order.push_back(readInteger(r, 11));
    }
    return order;
}

}  // namespace marvent::test
