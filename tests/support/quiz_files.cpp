/*
 * Builds question files as byte strings, record by record, and takes them apart again for checks.
 * Fields go into a WorkingSet or a header, the record codec writes them into a RecordBuffer, and
 * bytesOf turns that into a string, so that a file is made by joining strings. On the way back
 * recordAt cuts a record out, bufferOf makes it a buffer again and the decoder reads its fields.
 */
#include "tests/support/quiz_files.h"

#include <algorithm>

namespace marvent::test {

std::string questionRecord(const TestQuestion& q) {
    WorkingSet w;
    // Lines not given are set to empty strings, and lines past the eighth are ignored.
    for (int k = 1; k <= 8; ++k) w.line(k) = k <= static_cast<int>(q.lines.size()) ? q.lines[k - 1] : "";
    w.answer = std::string(1, q.answer);
    w.reference = q.reference;
    w.masterNumber = encodeTwoByte(q.master);
    w.studentAnswer = std::string(1, q.studentAnswer);
    RecordBuffer r{};
    encodeRecord(w, r);
    return bytesOf(r);
}

std::string questionRecord(const std::vector<std::string>& lines, char answer, std::int16_t master,
                           std::string reference, char studentAnswer) {
    return questionRecord(TestQuestion{lines, answer, master, std::move(reference), studentAnswer});
}

std::string headerRecord(std::int16_t endRecord, std::int16_t gradeCount, std::string studentName,
                         std::int16_t gradeValue, std::string headerText) {
    RecordBuffer r;
    // The buffer starts without defined contents, so it is blanked first: bytes that encodeHeader
    // leaves alone are then blanks.
    r.fill(' ');
    encodeHeader({endRecord, std::move(headerText), gradeValue, std::move(studentName), gradeCount}, r);
    return bytesOf(r);
}

std::string endOfListRecord(std::int16_t number) {
    WorkingSet w;
    w.line1 = "0";
    RecordBuffer r{};
    encodeEndRecord(w, static_cast<std::int16_t>(number + 1), r);
    return bytesOf(r);
}

std::string endRecord(int record, std::string_view leftover) {
    RecordBuffer r;
    r.fill(' ');
    // Decoding a blank record gives every field its blank form before the typed question's
    // leftovers are put in.
    WorkingSet w = decodeRecord(r);
    w.line1 = "0";
    w.line3 = std::string(leftover);
    w.answer = "B";
    encodeEndRecord(w, static_cast<std::int16_t>(record + 1), r);
    return bytesOf(r);
}

std::string question(int n) {
    const std::string stem = "Question " + std::to_string(n) + ": what is " + std::to_string(n) + " + 1?";
    const std::string a = "A. " + std::to_string(n), b = "B. " + std::to_string(n + 1);
    return questionRecord({stem, a, b, "C. none of these"}, 'B', static_cast<std::int16_t>(n));
}

std::string withLine1(std::string r, std::string_view line1) {
    std::string l(line1.substr(0, kLineWidth));
    l.resize(kLineWidth, ' ');
    r.replace(0, kLineWidth, l);
    return r;
}

std::string withByte(std::string r, std::size_t at, char c) {
    r.replace(at, 1, 1, c);
    return r;
}

std::string quizFile(const std::vector<TestQuestion>& questions, const FileShape& shape) {
    // Record 1 is the header, so three questions take records 2 to 4 and the end record is number
    // 5.
    const auto end = static_cast<std::int16_t>(questions.size() + 2);
    // A number set by the test wins, even one that points at no end record; by default a file
    // without an end record names 0.
    const int named = shape.named != FileShape::kBehindQuestions ? shape.named : shape.withEnd ? end : 0;
    std::string file = headerRecord(static_cast<std::int16_t>(named), shape.gradeCount, shape.studentName,
                                    shape.gradeValue, shape.headerText);
    for (const TestQuestion& q : questions) file += questionRecord(q);
    if (shape.withEnd) file += endOfListRecord(end);
    return file + shape.tail;
}

TestQuestion numberedQuestion(int n) {
    TestQuestion q;
    for (int k = 1; k <= 8; ++k) q.lines.push_back("Q" + std::to_string(n) + " LINE " + std::to_string(k));
    // The letters come round every five questions: 5 gives E, 6 gives A again.
    q.answer = static_cast<char>('A' + (n - 1) % 5);
    q.master = static_cast<std::int16_t>(n);
    return q;
}

std::vector<TestQuestion> numberedQuestions(int count) {
    std::vector<TestQuestion> qs;
    for (int n = 1; n <= count; ++n) qs.push_back(numberedQuestion(n));
    return qs;
}

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

std::string recordAt(const std::string& file, int n) {
    std::string r(kRecordSize, '\0');
    const std::size_t from = static_cast<std::size_t>(n - 1) * kRecordSize;
    if (from < file.size()) {
        // With records of 640 bytes, record 2 of a 700-byte file gets 60 bytes from the file and
        // keeps 580 zeros.
        const std::size_t held = std::min<std::size_t>(kRecordSize, file.size() - from);
        r.replace(0, held, file, from, held);
    }
    return r;
}

int recordsIn(const std::string& file) {
    // Rounds up: 700 bytes count as two records of 640, an empty file as none.
    return static_cast<int>((file.size() + kRecordSize - 1) / kRecordSize);
}

RecordBuffer bufferOf(const std::string& record) {
    RecordBuffer b{};
    std::copy_n(record.begin(), std::min<std::size_t>(record.size(), kRecordSize), b.begin());
    return b;
}

std::string bytesOf(const RecordBuffer& record) {
    // The size is passed along because a record may hold zero bytes, which would end a C string
    // early.
    return std::string(record.data(), record.size());
}

WorkingSet fieldsAt(const std::string& file, int n) {
    return decodeRecord(bufferOf(recordAt(file, n)));
}

int namedEnd(const std::string& file) {
    return decodeHeader(bufferOf(recordAt(file, 1))).endRecord;
}

}  // namespace marvent::test
