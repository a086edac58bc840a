// The bytes of a QUIZ.DAT record: 640 bytes in twelve fixed fields, text blank-filled and cut to width,
// integers as two bytes (low byte first) at the start of a field. Pure functions; no file is touched.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace marvent {

inline constexpr int kRecordSize = 640;
inline constexpr int kFieldCount = 12;
inline constexpr int kLineWidth = 79;
// Record numbers are 16-bit: no record of a file is beyond this one.
inline constexpr int kLastRecord = std::numeric_limits<std::int16_t>::max();

using RecordBuffer = std::array<char, kRecordSize>;

struct FieldSpan {
    int first;  // byte position in the record, from 0
    int width;
};

// Fields 1 to 12: line1..line8 (79 each), answer (1), reference (3), masterNumber (3), studentAnswer (1).
inline constexpr std::array<FieldSpan, kFieldCount> kFields = {{{0, 79},
                                                                {79, 79},
                                                                {158, 79},
                                                                {237, 79},
                                                                {316, 79},
                                                                {395, 79},
                                                                {474, 79},
                                                                {553, 79},
                                                                {632, 1},
                                                                {633, 3},
                                                                {636, 3},
                                                                {639, 1}}};

// The twelve values that screens show and edit, one per field. After a read each holds its whole field,
// trailing blanks included; a screen may put text of any length in any of them.
struct WorkingSet {
    std::string line1, line2, line3, line4, line5, line6, line7, line8;
    std::string answer, reference, masterNumber, studentAnswer;

    // Field n (1 to 12) by number; lines 1 to 8 are fields 1 to 8.
    std::string& field(int n);
    const std::string& field(int n) const;
    std::string& line(int k) { return field(k); }
};

// Record 1's values. On writing, `endRecord` goes into field 2.
struct HeaderValues {
    std::int16_t endRecord = 0;
    std::string headerText;  // the first 5 bytes of field 3
    std::int16_t gradeValue = 0;
    std::string studentName;  // the first 25 bytes of field 5
    std::int16_t gradeCount = 0;
};

inline constexpr int kHeaderTextWidth = 5;
inline constexpr int kStudentNameWidth = 25;

// Field `n` (1 to 12) as text: the whole field.
std::string readText(const RecordBuffer& record, int n);
// Copies at most the field's width of `text` into field `n` and fills the rest with blanks.
void writeText(RecordBuffer& record, int n, std::string_view text);
// The first two bytes of field `n` as a signed 16-bit value, low byte first.
std::int16_t readInteger(const RecordBuffer& record, int n);
// The two bytes of `value` at the start of field `n`, the rest of the field blanks.
void writeInteger(RecordBuffer& record, int n, std::int16_t value);

// The two-character text of a value (low byte first), as the working set holds `masterNumber`.
std::string encodeTwoByte(std::int16_t value);
// The value of a text's first two bytes; missing bytes count as the blanks a write would put there.
std::int16_t decodeTwoByte(std::string_view text);

// All twelve fields, each whole.
WorkingSet decodeRecord(const RecordBuffer& record);
// All twelve fields from the working set by the text rule.
void encodeRecord(const WorkingSet& values, RecordBuffer& record);
// The end record: field 1 from `line1`, field 2 the integer `nextRecord`, fields 3 to 12 from the rest.
void encodeEndRecord(const WorkingSet& values, std::int16_t nextRecord, RecordBuffer& record);

HeaderValues decodeHeader(const RecordBuffer& record);
// The header's end record in a whole file's bytes, as every reader takes it: bytes the file lacks read as
// zeros.
std::int16_t headerEndRecord(std::string_view fileBytes);
// Sets fields 1 to 6 (field 1 blank); fields 7 to 12 keep whatever the buffer holds.
void encodeHeader(const HeaderValues& header, RecordBuffer& record);

// Question n is record n + 1 of the file: the number screens and printouts show for a record.
inline std::int16_t questionNumber(std::int16_t record) {
    return static_cast<std::int16_t>(record - 1);
}

// A record whose field 1 begins with "0" closes the list of questions.
bool isEndRecord(std::string_view line1);
// Only a count above 0 means that a student's grade record is present.
inline bool hasGradeRecord(std::int16_t gradeCount) {
    return gradeCount > 0;
}

}  // namespace marvent
