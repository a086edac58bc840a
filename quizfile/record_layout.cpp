/*
 * Converts between the raw bytes of a record and the working set or header values, finding every
 * place through kFields, which is indexed by field number minus one. Text passes through readText
 * and writeText; integers become two-character text in encodeTwoByte and come back through
 * decodeTwoByte. The encoders overwrite fields in the caller's buffer, so a field they skip keeps
 * its earlier bytes.
 */
#include "quizfile/record_layout.h"

#include <algorithm>
#include <cassert>

namespace marvent {

std::string& WorkingSet::field(int n) {
    // Casting the const away is sound because this overload runs only on a non-const object; it
    // keeps a single switch for both.
    return const_cast<std::string&>(static_cast<const WorkingSet&>(*this).field(n));
}

const std::string& WorkingSet::field(int n) const {
    switch (n) {
        case 1: return line1;
        case 2: return line2;
        case 3: return line3;
        case 4: return line4;
        case 5: return line5;
        case 6: return line6;
        case 7: return line7;
        case 8: return line8;
        case 9: return answer;
        case 10: return reference;
        case 11: return masterNumber;
        default: assert(n == 12); return studentAnswer;
    }
}

std::string readText(const RecordBuffer& record, int n) {
    const FieldSpan f = kFields[n - 1];
    return std::string(record.data() + f.first, f.width);
}

void writeText(RecordBuffer& record, int n, std::string_view text) {
    const FieldSpan f = kFields[n - 1];
    // For field 10, three bytes wide, "abcd" is kept as "abc" and "7" becomes "7" and two blanks,
    // so no old bytes survive.
    const std::size_t kept = std::min<std::size_t>(text.size(), f.width);
    char* out = record.data() + f.first;
    std::copy_n(text.data(), kept, out);
    std::fill(out + kept, out + f.width, ' ');
}

std::string encodeTwoByte(std::int16_t value) {
    // Going unsigned makes the shift yield the plain high byte: -2 is 0xFFFE, stored as FE then
    // FF.
    const auto bits = static_cast<std::uint16_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
}

std::int16_t decodeTwoByte(std::string_view text) {
    const auto byte = [&](std::size_t i) -> unsigned {
        // Without the unsigned char cast, a byte of 0x80 or more could turn negative and spoil the
        // high byte. Empty text gives 0x2020, which is 8224.
        return i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    };
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(0) | byte(1) << 8));
}

std::int16_t readInteger(const RecordBuffer& record, int n) {
    return decodeTwoByte(std::string_view(record.data() + kFields[n - 1].first, 2));
}

void writeInteger(RecordBuffer& record, int n, std::int16_t value) {
    writeText(record, n, encodeTwoByte(value));
}

WorkingSet decodeRecord(const RecordBuffer& record) {
    WorkingSet values;
    for (int n = 1; n <= kFieldCount; ++n) values.field(n) = readText(record, n);
    return values;
}

void encodeRecord(const WorkingSet& values, RecordBuffer& record) {
    for (int n = 1; n <= kFieldCount; ++n) writeText(record, n, values.field(n));
}

// The working set's line2 is ignored, since field 2 carries the number instead.
void encodeEndRecord(const WorkingSet& values, std::int16_t nextRecord, RecordBuffer& record) {
    writeText(record, 1, values.line1);
    writeInteger(record, 2, nextRecord);
    for (int n = 3; n <= kFieldCount; ++n) writeText(record, n, values.field(n));
}

std::int16_t headerEndRecord(std::string_view fileBytes) {
    const auto byte = [&](std::size_t i) -> unsigned {
        // Missing bytes are zero here, not blanks as in decodeTwoByte, so a file shorter than 80
        // bytes gives 0.
        return i < fileBytes.size() ? static_cast<unsigned char>(fileBytes[i]) : 0u;
    };
    const int first = kFields[1].first;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(byte(first) | byte(first + 1) << 8));
}

HeaderValues decodeHeader(const RecordBuffer& record) {
    HeaderValues h;
    h.endRecord = readInteger(record, 2);
    h.headerText = readText(record, 3).substr(0, kHeaderTextWidth);
    h.gradeValue = readInteger(record, 4);
    h.studentName = readText(record, 5).substr(0, kStudentNameWidth);
    h.gradeCount = readInteger(record, 6);
    return h;
}

void encodeHeader(const HeaderValues& header, RecordBuffer& record) {
    writeInteger(record, 6, header.gradeCount);
    writeText(record, 1, "");
    writeInteger(record, 2, header.endRecord);
    writeInteger(record, 4, header.gradeValue);
    // The name is cut to 25 bytes first, so the other 54 bytes of field 5 are always blanks.
    writeText(record, 5, std::string_view(header.studentName).substr(0, kStudentNameWidth));
    writeText(record, 3, header.headerText);
}

bool isEndRecord(std::string_view line1) {
    // Only the first character counts: "05" closes the list too, while empty text does not.
    return !line1.empty() && line1.front() == '0';
}

}  // namespace marvent
