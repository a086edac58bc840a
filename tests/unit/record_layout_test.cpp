// The bytes of a record: fields, text and integer encodings, header, question and end records.
#include "quizfile/record_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/session.h"

namespace marvent {
namespace {

// Copies by count and not up to a zero byte, since integer fields contain zeros. Expected values
// with a zero in them need an explicit length for the same reason.
std::string bytes(const RecordBuffer& r, int first, int count) {
    return std::string(r.data() + first, count);
}
std::string blanks(int n) {
    return std::string(n, ' ');
}

// A record full of one marker character shows which bytes a write has left alone.
RecordBuffer filledWith(char c) {
    RecordBuffer r;
    r.fill(c);
    return r;
}

// Each field has to start where the one before it ends. Eight lines of 79 give 632, and the widths
// 1, 3, 3 and 1 behind them bring the total to 640.
TEST(RecordLayout, FieldsTileTheRecordInOrder) {
    int next = 0;
    for (const FieldSpan& f : kFields) {
        EXPECT_EQ(f.first, next);
        next += f.width;
    }
    EXPECT_EQ(next, kRecordSize);
    // The table counts from 0 and field numbers from 1, so index 8 is field 9.
    EXPECT_EQ(kFields[8].first, 632);   // answer
    EXPECT_EQ(kFields[10].first, 636);  // masterNumber
}

// Text longer than its field loses its end, as "R1234" becomes "R12", and shorter text gets blanks
// behind it. Zero and high bytes go through unchanged, and reading returns the full width with the
// blanks.
TEST(RecordLayout, TextIsCutOrBlankFilledToTheFieldWidth) {
    struct Case {
        int field;
        std::string text;
        std::string stored;
    } cases[] = {
        {1, std::string(100, 'x'), std::string(79, 'x')},
        {1, "", blanks(79)},
        {3, "AB  ", "AB" + blanks(77)},
        {9, "b", "b"},
        {9, "", " "},
        {10, "R1234", "R12"},
        {12, std::string("\0", 1), std::string("\0", 1)},
        {8, std::string("\xFF\x01\x00z", 4), std::string("\xFF\x01\x00z", 4) + blanks(75)},
    };
    for (const Case& c : cases) {
        RecordBuffer r = filledWith('#');
        writeText(r, c.field, c.text);
        const FieldSpan f = kFields[c.field - 1];
        EXPECT_EQ(bytes(r, f.first, f.width), c.stored) << c.field;
        EXPECT_EQ(readText(r, c.field), c.stored) << c.field;
        // Neighbouring fields are not touched.
        if (f.first > 0) {
            EXPECT_EQ(r[f.first - 1], '#');
        }
        // The last field ends at byte 640, where there is no neighbour and an index would be
        // outside the buffer.
        if (f.first + f.width < kRecordSize) {
            EXPECT_EQ(r[f.first + f.width], '#');
        }
    }
}

// Negative values are stored in two's complement: -1 is FF FF and -32768 is 00 80. 300 is 0x012C,
// so 2C comes first and 01 second. The two bytes leave 77 of the 79 in field 2 to be filled with
// blanks.
TEST(RecordLayout, TwoByteIntegersAreLowByteFirstWithBlanksBehind) {
    struct Case {
        std::int16_t value;
        unsigned char low, high;
    } cases[] = {{5, 5, 0},         {6, 6, 0},           {0, 0, 0},           {-1, 0xFF, 0xFF},
                 {300, 0x2C, 0x01}, {32767, 0xFF, 0x7F}, {-32768, 0x00, 0x80}};
    for (const Case& c : cases) {
        RecordBuffer r{};
        writeInteger(r, 2, c.value);
        // A plain char may be signed, and 0xFF would then compare as -1.
        EXPECT_EQ(static_cast<unsigned char>(r[79]), c.low) << c.value;
        EXPECT_EQ(static_cast<unsigned char>(r[80]), c.high) << c.value;
        EXPECT_EQ(bytes(r, 81, 77), blanks(77));
        EXPECT_EQ(readInteger(r, 2), c.value);
        EXPECT_EQ(decodeTwoByte(encodeTwoByte(c.value)), c.value);
    }
}

// The working set holds the number as its encoded text, not as an integer. Its field is three
// wide, so one blank follows the bytes 0C 00.
TEST(RecordLayout, MasterNumberTwelveIsStoredAsTwelveZeroBlank) {
    WorkingSet w = decodeRecord(RecordBuffer{});
    w.masterNumber = encodeTwoByte(12);
    RecordBuffer r{};
    encodeRecord(w, r);
    EXPECT_EQ(bytes(r, 636, 3), std::string("\x0C\x00 ", 3));
    EXPECT_EQ(decodeTwoByte(decodeRecord(r).masterNumber), 12);
}

TEST(RecordLayout, ShortIntegerTextReadsWithTheBlanksAWriteWouldAdd) {
    // Both missing bytes count as blanks, 0x20 each. With "X" only the high byte is missing, which
    // gives 0x2058; in the last case the bytes after the second are ignored.
    EXPECT_EQ(decodeTwoByte(""), 0x2020);
    EXPECT_EQ(decodeTwoByte("X"), 'X' | 0x2000);
    EXPECT_EQ(decodeTwoByte("\x01\x02zz"), 0x0201);
}

// Decoding may not trim or correct anything, or a record that was only read and written back would
// change.
TEST(RecordLayout, DecodeThenEncodeGivesTheSameBytes) {
    RecordBuffer zeros{};
    RecordBuffer any;
    // As 37 is odd, any 256 neighbouring bytes run through all 256 values, so the 640 bytes here
    // contain every one.
    for (int i = 0; i < kRecordSize; ++i) any[i] = static_cast<char>((i * 37 + 11) % 256);
    for (const RecordBuffer& original : {zeros, any, filledWith(' ')}) {
        // Starting from the marker and not from zeros makes a field that the encoder leaves out
        // show up in the all-zero case too.
        RecordBuffer again = filledWith('#');
        encodeRecord(decodeRecord(original), again);
        EXPECT_EQ(again, original);
    }
    // Trailing blanks are part of the value read back.
    RecordBuffer r{};
    writeText(r, 4, "ends in blanks   ");
    EXPECT_EQ(decodeRecord(r).line4, "ends in blanks" + blanks(65));
}

// Writes by number and reads by name, which ties the numbers 1 to 12 to the members. The last
// check compares addresses: line(5) is the member itself, not a copy.
TEST(RecordLayout, WorkingSetFieldsByNumber) {
    WorkingSet w;
    for (int n = 1; n <= kFieldCount; ++n) w.field(n) = std::to_string(n);
    EXPECT_EQ(w.line1, "1");
    EXPECT_EQ(w.line8, "8");
    EXPECT_EQ(w.answer, "9");
    EXPECT_EQ(w.reference, "10");
    EXPECT_EQ(w.masterNumber, "11");
    EXPECT_EQ(w.studentAnswer, "12");
    EXPECT_EQ(&w.line(5), &w.line5);
}

TEST(RecordLayout, QuestionRecordOfTheTestHelperMatchesTheFields) {
    const std::string q = test::questionRecord({"WHAT?", "A. THIS"}, 'C', 12, "R7", 'D');
    ASSERT_EQ(q.size(), 640u);
    EXPECT_EQ(q.substr(0, 79), "WHAT?" + blanks(74));
    EXPECT_EQ(q.substr(79, 79), "A. THIS" + blanks(72));
    EXPECT_EQ(q.substr(158, 474), blanks(474));
    EXPECT_EQ(q.substr(632), std::string("CR7 \x0C\x00 D", 8));
}

TEST(HeaderRecord, WritesFieldsOneToSixAndLeavesSevenToTwelve) {
    RecordBuffer r;
    // Letters that change from byte to byte would show a tail that had been shifted as well as one
    // overwritten.
    for (int i = 0; i < kRecordSize; ++i) r[i] = static_cast<char>('a' + i % 26);
    const RecordBuffer before = r;
    encodeHeader({5, "HDR01", -7, "JANE DOE", 3}, r);
    EXPECT_EQ(bytes(r, 0, 79), blanks(79));
    EXPECT_EQ(bytes(r, 79, 2), std::string("\x05\x00", 2));
    EXPECT_EQ(bytes(r, 81, 77), blanks(77));
    EXPECT_EQ(bytes(r, 158, 5), "HDR01");
    EXPECT_EQ(bytes(r, 163, 74), blanks(74));
    // -7 is 0xFFF9, low byte first.
    EXPECT_EQ(bytes(r, 237, 2), "\xF9\xFF");
    EXPECT_EQ(bytes(r, 239, 77), blanks(77));
    EXPECT_EQ(bytes(r, 316, 25), "JANE DOE" + blanks(17));
    EXPECT_EQ(bytes(r, 341, 54), blanks(54));
    EXPECT_EQ(bytes(r, 395, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(bytes(r, 397, 77), blanks(77));
    // Field 7 starts at 6 * 79 = 474, and the 166 bytes from there to the end must be as they were
    // before.
    EXPECT_EQ(bytes(r, 474, 166), bytes(before, 474, 166));
}

TEST(HeaderRecord, NameIsCutToTwentyFiveAndJunkInFieldsOneToSixIsBlanked) {
    RecordBuffer r = filledWith('J');
    // Gives the end record a real number; the letters alone would read as 0x4A4A.
    writeInteger(r, 2, 9);
    HeaderValues h = decodeHeader(r);
    EXPECT_EQ(h.endRecord, 9);
    EXPECT_EQ(h.headerText, "JJJJJ");
    EXPECT_EQ(h.studentName, std::string(25, 'J'));
    // Five characters more than the header keeps. The rest of the 79-byte field has to be blanks
    // afterwards, not the old letters.
    h.studentName = std::string(30, 'N');
    encodeHeader(h, r);
    EXPECT_EQ(bytes(r, 0, 79), blanks(79));
    EXPECT_EQ(bytes(r, 158, 79), "JJJJJ" + blanks(74));
    EXPECT_EQ(bytes(r, 316, 79), std::string(25, 'N') + blanks(54));
    EXPECT_EQ(bytes(r, 474, 166), std::string(166, 'J'));
}

// Zero bytes stay in the texts at their full 5 and 25 characters, so such a name is not an empty
// string.
TEST(HeaderRecord, OfAnEmptyFileIsAllZero) {
    const HeaderValues h = decodeHeader(RecordBuffer{});
    EXPECT_EQ(h.endRecord, 0);
    EXPECT_EQ(h.gradeValue, 0);
    EXPECT_EQ(h.gradeCount, 0);
    EXPECT_EQ(h.headerText, std::string(5, '\0'));
    EXPECT_EQ(h.studentName, std::string(25, '\0'));
}

TEST(HeaderRecord, OnlyAPositiveGradeCountMeansAGradeRecord) {
    EXPECT_FALSE(hasGradeRecord(-1));
    EXPECT_FALSE(hasGradeRecord(0));
    EXPECT_TRUE(hasGradeRecord(1));
    RecordBuffer r{};
    writeInteger(r, 6, -1);
    // Field 6 starts at 5 * 79 = 395. The bytes FF FF have to come back as -1 and not as 65535,
    // which would count as a grade record.
    EXPECT_EQ(static_cast<unsigned char>(r[395]), 0xFF);
    EXPECT_FALSE(hasGradeRecord(decodeHeader(r).gradeCount));
}

TEST(EndRecord, HoldsZeroTheNextRecordAndTheWorkingSetsOtherFields) {
    WorkingSet w = decodeRecord(RecordBuffer{});
    w.line1 = "0";
    w.line2 = "not written";
    w.line3 = "LINE THREE";
    w.answer = "B";
    w.masterNumber = encodeTwoByte(4);
    RecordBuffer r = filledWith('#');
    encodeEndRecord(w, 6, r);
    EXPECT_EQ(bytes(r, 0, 79), "0" + blanks(78));
    EXPECT_EQ(bytes(r, 79, 79), std::string("\x06\x00", 2) + blanks(77));
    EXPECT_EQ(bytes(r, 158, 79), "LINE THREE" + blanks(69));
    EXPECT_EQ(bytes(r, 632, 1), "B");
    EXPECT_EQ(bytes(r, 636, 3), std::string("\x04\x00 ", 3));
    // The helper takes the end record's own number, 5, and stores the next one, 6.
    EXPECT_EQ(test::endOfListRecord(5).substr(0, 81), "0" + blanks(78) + std::string("\x06\x00", 2));
}

// Only a digit zero in the very first place counts. A blank before it, an empty line, a zero byte
// and the letter O all leave the record a question.
TEST(EndRecord, IsKnownByTheFirstCharacterOfLineOneAlone) {
    struct Case {
        std::string line1;
        bool end;
    } cases[] = {{"0", true},         {"0 MORE TEXT", true},          {" 0", false},         {"", false},
                 {blanks(79), false}, {std::string(79, '\0'), false}, {"O (LETTER)", false}, {"1", false}};
    for (const Case& c : cases) EXPECT_EQ(isEndRecord(c.line1), c.end) << '"' << c.line1 << '"';
}

}  // namespace
}  // namespace marvent
