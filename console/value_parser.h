// Taking one typed item from a line: a text or a 16-bit whole number, and the numeric value of an entry
// that only has to begin with a number. Pure functions of the typed text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marvent {

enum class ValueKind { Text, Integer };

struct Value {
    std::string text;         // ValueKind::Text
    std::int16_t number = 0;  // ValueKind::Integer
};

enum class ParseOutcome {
    Accepted,
    Refused,   // not one item of the kind asked for: "Redo from start"
    Overflow,  // a number outside -32768 to 32767: "Overflow", then "Redo from start"
};

struct ParsedValue {
    ParseOutcome outcome = ParseOutcome::Accepted;
    Value value;
};

// Leading blanks, tabs and line feeds are skipped. A text is either quoted (up to the next double quote
// or the end of the line) or runs to the first comma or the end, without its trailing blanks. A number
// is an optional sign, digits with an optional decimal point and an optional E or D exponent, or &H with
// hexadecimal or &O with octal digits, followed by at most one type mark (# ! % &); it is rounded half
// to even. An empty line gives the empty text or 0. Only blanks may follow the item.
ParsedValue parseValue(std::string_view line, ValueKind kind);

// The longest leading number of an entry (after blanks, tabs and line feeds): sign, digits, decimal point
// and fraction, E or D exponent; or &H hexadecimal, &O or & and a digit octal. 0 when the entry does not
// begin with a number; plus or minus infinity for a number too large for a double.
double leadingNumber(std::string_view entry);

// The nearest whole number; a value exactly halfway goes to the even neighbour.
double roundHalfEven(double value);

}  // namespace marvent
