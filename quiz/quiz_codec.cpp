/*
 * Turns the bytes of a question file into a Quiz and a Quiz back into such bytes. Reading goes
 * through recordAt, which hands out whole, zero-filled records, so a short file needs no special
 * case in the decoding. The bytes that are not interpreted (the rest of the header and of the end
 * record, and what lies behind it) are carried along in the Quiz, so they are written again on
 * encoding. Writing lines up the question records behind a placeholder for the header;
 * encodeQuizAround then takes the end record's number from their length, fills the placeholder and
 * appends the end record.
 */
#include "quiz/quiz_codec.h"

#include <algorithm>
#include <cstring>

#include "quizfile/list_end.h"
#include "quizfile/record_layout.h"

namespace marvent {

Question questionOf(const WorkingSet& w) {
    Question q;
    for (int k = 1; k <= kQuestionLines; ++k) q.lines[k - 1] = w.field(k);
    q.answer = w.answer;
    q.reference = w.reference;
    q.masterNumber = decodeTwoByte(w.masterNumber);
    q.studentAnswer = w.studentAnswer;
    return q;
}

namespace {

// Records count from 1, so record 3 starts at byte 1280. A record that lies wholly beyond the file
// comes back as all zeros.
RecordBuffer recordAt(std::string_view bytes, int record) {
    RecordBuffer buffer{};
    const std::size_t first = static_cast<std::size_t>(record - 1) * kRecordSize;
    if (first < bytes.size()) {
        const std::size_t n = std::min<std::size_t>(kRecordSize, bytes.size() - first);
        std::memcpy(buffer.data(), bytes.data() + first, n);
    }
    return buffer;
}

// Rounded up, so that a partial last record counts: 1300 bytes give (1300 + 639) / 640 = 3.
int recordsHeld(std::string_view bytes) {
    return static_cast<int>((bytes.size() + kRecordSize - 1) / kRecordSize);
}

// Where the bytes kept as they are begin: the last 166 of the header, and with the next constant
// the last 482 of the end record. Decoding and encoding share these offsets; if they differed, the
// kept bytes would move with every save.
constexpr std::size_t kRestFirst = 474;     // fields 7 to 12 of the header
constexpr std::size_t kEndRestFirst = 158;  // fields 3 to 12 of the end record

}  // namespace

int endRecordOf(std::string_view bytes) {
    if (bytes.empty()) return 2;
    const int header = decodeHeader(recordAt(bytes, 1)).endRecord;
    // The test reads field 1 of whichever record it is asked about; one beyond the file reads as
    // zeros.
    return locateEndRecord(header, recordsHeld(bytes),
                           [&](int r) { return isEndRecord(readText(recordAt(bytes, r), 1)); });
}

Question decodeQuestionRecord(std::string_view record) {
    Question q;
    decodeQuestionRecord(record, q);
    return q;
}

void decodeQuestionRecord(std::string_view record, Question& q) {
    // Copied into a zeroed buffer of full size first, so that every field has its whole width even
    // when `record` is short or empty.
    RecordBuffer buffer{};
    std::memcpy(buffer.data(), record.data(), std::min<std::size_t>(record.size(), kRecordSize));
    // Each field straight into the question's own string, which already has room for a line.
    const auto field = [&](int n) {
        const FieldSpan f = kFields[n - 1];
        return std::string_view(buffer.data() + f.first, f.width);
    };
    for (int k = 1; k <= kQuestionLines; ++k) q.lines[k - 1].assign(field(k));
    // The short fields made anew (they fit in the string itself); assigning them into the old ones
    // draws a false -Wrestrict warning from g++ 12.
    q.answer = std::string(field(9));
    q.reference = std::string(field(10));
    q.masterNumber = decodeTwoByte(field(11));
    q.studentAnswer = std::string(field(12));
}

namespace {

// The fields of `q` into `record`, each cut or blank-filled to its width: written straight into the
// buffer, as a whole file of them is encoded at once.
void writeQuestionRecord(const Question& q, RecordBuffer& record) {
    for (int k = 1; k <= kQuestionLines; ++k) writeText(record, k, q.lines[k - 1]);
    writeText(record, 9, q.answer);
    writeText(record, 10, q.reference);
    writeInteger(record, 11, q.masterNumber);
    writeText(record, 12, q.studentAnswer);
}

}  // namespace

std::string encodeQuestionRecord(const Question& q) {
    RecordBuffer buffer{};
    writeQuestionRecord(q, buffer);
    return std::string(buffer.data(), buffer.size());
}

Quiz decodeQuiz(std::string_view bytes, bool questions) {
    Quiz quiz;
    if (bytes.empty()) {
        quiz.endRecordRest.assign(kRecordSize - kEndRestFirst, ' ');
        return quiz;
    }
    const RecordBuffer header = recordAt(bytes, 1);
    const HeaderValues h = decodeHeader(header);
    quiz.header.headerText = h.headerText;
    quiz.header.gradeValue = h.gradeValue;
    quiz.header.studentName = h.studentName;
    quiz.header.gradeCount = h.gradeCount;
    quiz.header.rest.assign(header.data() + kRestFirst, kRecordSize - kRestFirst);

    const int end = endRecordOf(bytes);
    // Held at 0 or more, since a negative count converted to an unsigned size would make reserve
    // throw.
    if (questions) quiz.questions.reserve(std::max(0, end - 2));
    for (int r = 2; questions && r < end; ++r) {
        const RecordBuffer record = recordAt(bytes, r);
        quiz.questions.push_back(decodeQuestionRecord(std::string_view(record.data(), record.size())));
    }
    // When the file does not hold this record, its rest is zero bytes, unlike the blanks given for
    // an empty file.
    const RecordBuffer endRecord = recordAt(bytes, end);
    quiz.endRecordRest.assign(endRecord.data() + kEndRestFirst, kRecordSize - kEndRestFirst);
    // With `end` 5, the bytes from 3200 on go to afterEnd; a file that stops there or earlier
    // leaves it empty.
    const std::size_t behind = static_cast<std::size_t>(end) * kRecordSize;
    if (behind < bytes.size()) quiz.afterEnd.assign(bytes.substr(behind));
    return quiz;
}

void appendQuestionRecord(const Question& q, std::string& out) {
    RecordBuffer record{};
    writeQuestionRecord(q, record);
    out.append(record.data(), record.size());
}

std::string encodeQuiz(const Quiz& quiz) {
    std::string records;
    records.reserve((quiz.questions.size() + 2) * kRecordSize + quiz.afterEnd.size());
    // Holds the header's place: encodeQuizAround counts this record and writes over it.
    records.resize(kRecordSize);
    RecordBuffer record{};
    for (const Question& q : quiz.questions) {
        writeQuestionRecord(q, record);
        records.append(record.data(), record.size());
    }
    return encodeQuizAround(quiz, std::move(records));
}

std::string encodeQuizAround(const Quiz& quiz, std::string out) {
    // The header's place and n questions are n + 1 records, so three questions are 2560 bytes and
    // 2560 / 640 + 1 = 5. The division drops a remainder: `out` must be whole records, and at
    // least the first one.
    const int end = static_cast<int>(out.size() / kRecordSize) + 1;
    RecordBuffer header{};
    // Blanks first, so that a `rest` shorter than its span is followed by blanks; a longer one is
    // cut.
    std::fill(header.begin(), header.end(), ' ');
    std::copy_n(quiz.header.rest.data(), std::min(quiz.header.rest.size(), kRecordSize - kRestFirst),
                header.begin() + kRestFirst);
    encodeHeader({static_cast<std::int16_t>(end), quiz.header.headerText, quiz.header.gradeValue,
                  quiz.header.studentName, quiz.header.gradeCount},
                 header);
    std::copy(header.begin(), header.end(), out.begin());

    RecordBuffer endRecord{};
    std::fill(endRecord.begin(), endRecord.end(), ' ');
    std::copy_n(quiz.endRecordRest.data(), std::min(quiz.endRecordRest.size(), kRecordSize - kEndRestFirst),
                endRecord.begin() + kEndRestFirst);
    writeText(endRecord, 1, "0");
    // One more than its own number: 6 in record 5. Both 16-bit casts keep the value while end + 1
    // is at most 32767, which means 32764 questions.
    writeInteger(endRecord, 2, static_cast<std::int16_t>(end + 1));
    out.append(endRecord.data(), endRecord.size());
    out += quiz.afterEnd;
    return out;
}

}  // namespace marvent
