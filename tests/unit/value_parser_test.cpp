// Typed items taken from a line, and the leading number of an edit entry.
#include "console/value_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace marvent {
namespace {

// Checks how typed text becomes values, with tables of inputs run through three functions.
// parseValue judges a whole line against the wanted kind and accepts it, refuses it or reports an
// overflow. leadingNumber never rejects: it takes the number an entry starts with, ignores the
// rest and falls back to 0. roundHalfEven sends ties to the even neighbour, and the edit entry
// cases join it to leadingNumber. The short names below keep the table rows readable.
constexpr ParseOutcome kOk = ParseOutcome::Accepted, kRedo = ParseOutcome::Refused,
                       kOverflow = ParseOutcome::Overflow;

// An empty or blank line counts as 0. Fractions are rounded half to even before the range is
// checked, so 32767.4 fits as 32767 and -32768.5 ties to -32768, but 32767.5 becomes 32768 and
// overflows. Form is judged before range: 40000X is refused, not an overflow. Hex digits are not
// wrapped to a negative, so &HFFFF is 65535 and overflows.
TEST(ParseValue, Integers) {
    struct Case {
        std::string line;
        ParseOutcome outcome;
        int number;
    } cases[] = {
        {"", kOk, 0},
        {"   ", kOk, 0},
        {" 12 ", kOk, 12},
        {"\t\n 12", kOk, 12},
        {"+12", kOk, 12},
        {"-12", kOk, -12},
        {"12X", kRedo, 0},
        {"X", kRedo, 0},
        {"1,2", kRedo, 0},
        {"1 2", kRedo, 0},
        {"\"12\"", kRedo, 0},
        {"-", kRedo, 0},
        {".", kRedo, 0},
        {".5", kOk, 0},
        {"5.", kOk, 5},
        {"1.5", kOk, 2},
        {"2.5", kOk, 2},
        {"3.5", kOk, 4},
        {"-0.5", kOk, 0},
        {"-1.5", kOk, -2},
        {"2.51", kOk, 3},
        {"1E2", kOk, 100},
        {"1D2", kOk, 100},
        {"1e+2", kOk, 100},
        {"25E-1", kOk, 2},
        {"1E", kRedo, 0},
        {"1E2.5", kRedo, 0},
        {"&H1F", kOk, 31},
        {"&h1f", kOk, 31},
        {"&O17", kOk, 15},
        {"&o17", kOk, 15},
        {"&17", kRedo, 0},
        {"&H", kRedo, 0},
        {"&O8", kRedo, 0},
        {"-&H1", kRedo, 0},
        {"7%", kOk, 7},
        {"7#", kOk, 7},
        {"7!", kOk, 7},
        {"7&", kOk, 7},
        {"&H10% ", kOk, 16},
        {"7%%", kRedo, 0},
        {"7 %", kRedo, 0},
        {"32767", kOk, 32767},
        {"-32768", kOk, -32768},
        {"32767.4", kOk, 32767},
        {"-32768.5", kOk, -32768},
        {"40000", kOverflow, 0},
        {"32768", kOverflow, 0},
        {"32767.5", kOverflow, 0},
        {"-32769", kOverflow, 0},
        {"&H7FFF", kOk, 32767},
        {"&HFFFF", kOverflow, 0},
        {"1E400", kOverflow, 0},
        {"-1E400", kOverflow, 0},
        {"1E-400", kOk, 0},
        {"40000X", kRedo, 0},
    };
    for (const Case& c : cases) {
        const ParsedValue v = parseValue(c.line, ValueKind::Integer);
        EXPECT_EQ(v.outcome, c.outcome) << '"' << c.line << '"';
        // The number is compared for accepted lines only; the 0 in the other rows is a filler.
        if (c.outcome == kOk) {
            EXPECT_EQ(v.value.number, c.number) << '"' << c.line << '"';
        }
    }
}

// Unquoted text loses its outer blanks, keeps its inner ones and may not hold a comma. A quote
// counts only as the first nonblank character: it protects commas and blanks, may lack its closing
// partner, and allows nothing but blanks after that partner.
TEST(ParseValue, Texts) {
    struct Case {
        std::string line;
        ParseOutcome outcome;
        std::string text;
    } cases[] = {
        {"", kOk, ""},           {"   ", kOk, ""},
        {" B ", kOk, "B"},       {"\t\nHELLO  WORLD  ", kOk, "HELLO  WORLD"},
        {"1,2", kRedo, ""},      {"A,", kRedo, ""},
        {",", kRedo, ""},        {"AB ,", kRedo, ""},
        {"\"A,B\"", kOk, "A,B"}, {"  \"  A \"  ", kOk, "  A "},
        {"\"AB", kOk, "AB"},     {"\"\"", kOk, ""},
        {"\"A\"B", kRedo, ""},   {"\"A\",", kRedo, ""},
        {"AB\"C", kOk, "AB\"C"}, {"12", kOk, "12"},
        {"40000", kOk, "40000"},
    };
    for (const Case& c : cases) {
        const ParsedValue v = parseValue(c.line, ValueKind::Text);
        EXPECT_EQ(v.outcome, c.outcome) << '"' << c.line << '"';
        if (c.outcome == kOk) {
            EXPECT_EQ(v.value.text, c.text) << '"' << c.line << '"';
        }
    }
}

// An exponent without digits is dropped, so 1E+ gives 1. A bare & reads octal digits, which
// parseValue refuses: &17 is 15, and &18 stops at the 8 and gives 1. There is no 16-bit limit, and
// too large a value becomes infinity.
TEST(LeadingNumber, LongestLeadingNumberOrZero) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string entry;
        double value;
    } cases[] = {
        {"", 0},          {"X", 0},          {"BROWSE", 0},       {"b2", 0},
        {"1", 1},         {"00", 0},         {"0.3", 0.3},        {"12X", 12},
        {" \t\n7", 7},    {"+3", 3},         {"-1", -1},          {"-.5", -0.5},
        {".", 0},         {"-", 0},          {"1.2.3", 1.2},      {"3 4", 3},
        {"7%", 7},        {"1,2", 1},        {"1E2", 100},        {"1d2", 100},
        {"1E", 1},        {"1E+", 1},        {"2E-1X", 0.2},      {"&H1F", 31},
        {"&hff", 255},    {"&HFFFF", 65535}, {"&HG", 0},          {"&H", 0},
        {"&O17", 15},     {"&o78", 7},       {"&17", 15},         {"&18", 1},
        {"&9", 0},        {"&", 0},          {"&X", 0},           {"1E999", inf},
        {"-1E999", -inf}, {"1E-999", 0},     {"0.0001E999", inf}, {"99999", 99999},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.entry), c.value) << '"' << c.entry << '"';
}

TEST(LeadingNumber, RecordNumberOfAnEditEntry) {
    // The record number the review takes from an entry: its value plus 1, rounded half to even.
    struct Case {
        std::string entry;
        double record;
    } cases[] = {
        {"1", 2},   {"0.5", 2}, {"1.5", 2},  {"2.5", 4}, {"00", 1}, {"X", 1},
        {"0.3", 1}, {"-1", 0},  {"-0.5", 0}, {"-2", -1}, {"b2", 1}, {"32766.5", 32768},
    };
    // Adding 1 before rounding matters: 0.5 gives 1.5 and so record 2, where rounding first would
    // give 0 + 1 = 1.
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfEven(leadingNumber(c.entry) + 1), c.record) << '"' << c.entry << '"';
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in, out;
    } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2},   {3.5, 4},   {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4, 2}, {2.6, 3}, {-2.6, -3}, {-2.4, -2}, {3, 3},    {0, 0},     {65535.5, 65536},
    };
    // A result of -0.0 would also pass for -0.5, since it compares equal to 0.
    for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
    // leadingNumber can return infinity, as for 1E999, so rounding has to let it through.
    EXPECT_TRUE(std::isinf(roundHalfEven(std::numeric_limits<double>::infinity())));
}

}  // namespace
}  // namespace marvent
