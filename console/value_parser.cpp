/*
 * Turns typed text into a text item or a number. parseValue accepts a line only if nothing but
 * blanks follows the item, whereas leadingNumber uses the same scanners and ignores what follows.
 * The scanners return the value with the count of characters used; a count of 0 comes with the
 * value 0, which leadingNumber passes on as its answer.
 */
#include "console/value_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace marvent {

namespace {

struct NumberScan {
    double value = 0;
    std::size_t length = 0;  // 0: nothing at the start reads as a number
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::size_t skipLeadingSpace(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
    return i;
}

// Tabs are skipped before an item but not here, so a tab behind it makes parseValue refuse the
// line.
bool onlyBlanksFrom(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] == ' ') ++i;
    return i == s.size();
}

// &H..., &O... and (when `ampersandDigit`) &<digit>...: whole numbers in base 16 or 8.
NumberScan scanRadix(std::string_view s, bool ampersandDigit) {
    if (s.size() < 2 || s[0] != '&') return {};
    int base = 0;
    std::size_t i = 2;
    if (s[1] == 'H' || s[1] == 'h') {
        base = 16;
    } else if (s[1] == 'O' || s[1] == 'o') {
        base = 8;
    } else if (ampersandDigit && isDigit(s[1])) {
        base = 8;
        // The digit after the ampersand is already part of the number: &17 gives 15. With &9 the
        // loop stops at once and nothing is read.
        i = 1;
    } else {
        return {};
    }
    const std::size_t first = i;
    double value = 0;
    for (; i < s.size(); ++i) {
        const int d = base == 16 ? hexDigit(s[i]) : (isOctalDigit(s[i]) ? s[i] - '0' : -1);
        if (d < 0) break;
        // Summing in a double keeps a long run of digits from wrapping round; it can only grow
        // towards infinity.
        value = value * base + d;
    }
    if (i == first) return {};
    return {value, i};
}

// A number too large or too small for a double: infinity or zero, by the place of its first digit.
double outOfRange(std::string_view whole, std::string_view fraction, bool negativeExponent,
                  std::string_view exponent) {
    // Decimal place of the first nonzero digit: 3 for 123, -2 for 0.0012. Added to the exponent it
    // tells huge from tiny: 1E400 gives 401 and infinity, 0.001E-400 gives -402 and zero.
    long lead = 0;
    const std::size_t nz = whole.find_first_not_of('0');
    if (nz != std::string_view::npos) {
        lead = static_cast<long>(whole.size() - nz);
    } else {
        const std::size_t fz = fraction.find_first_not_of('0');
        if (fz == std::string_view::npos) return 0.0;
        lead = -static_cast<long>(fz);
    }
    long exp = 0;
    // The cap keeps an exponent of any length from overflowing the long.
    for (char c : exponent) exp = std::min(exp * 10 + (c - '0'), 1'000'000L);
    if (negativeExponent) exp = -exp;
    return lead + exp > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// Sign, digits, decimal point and fraction (at least one digit in all), E or D exponent with its digits.
NumberScan scanDecimal(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const std::size_t wholeStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    const std::string_view whole = s.substr(wholeStart, i - wholeStart);
    std::string_view fraction;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        fraction = s.substr(fractionStart, i - fractionStart);
    }
    if (whole.empty() && fraction.empty()) return {};
    bool negativeExponent = false;
    std::string_view exponent;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool neg = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) neg = s[j++] == '-';
        const std::size_t digits = j;
        while (j < s.size() && isDigit(s[j])) ++j;
        // An E or D without digits is left unread: 12E+ scans as 12 with length 2, so parseInteger
        // refuses the line and leadingNumber gives 12.
        if (j > digits) {
            exponent = s.substr(digits, j - digits);
            negativeExponent = neg;
            i = j;
        }
    }
    // Rebuilt because from_chars takes neither a leading plus nor a D exponent: +.5D+3 becomes
    // 0.5e3. The minus sign is applied to the result.
    std::string text(whole.empty() ? "0" : whole);
    text += '.';
    text += fraction.empty() ? "0" : fraction;
    if (!exponent.empty()) {
        text += negativeExponent ? "e-" : "e";
        text += exponent;
    }
    double value = 0;
    // On this error from_chars leaves value unchanged and does not say whether the number was too
    // large or too small, so outOfRange decides from the digits.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        value = outOfRange(whole, fraction, negativeExponent, exponent);
    return {negative ? -value : value, i};
}

NumberScan scanNumber(std::string_view s, bool ampersandDigit) {
    if (!s.empty() && s[0] == '&') return scanRadix(s, ampersandDigit);
    return scanDecimal(s);
}

ParsedValue parseText(std::string_view line) {
    ParsedValue result;
    std::size_t rest;
    if (!line.empty() && line[0] == '"') {
        // Commas inside the quotes belong to the text; without a closing quote the item takes the
        // rest of the line.
        const std::size_t close = line.find('"', 1);
        result.value.text =
            line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        rest = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        // The comma itself is not skipped, so the blank test below refuses A,B as a whole instead
        // of cutting it to A.
        rest = std::min(line.find(','), line.size());
        std::string_view item = line.substr(0, rest);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        result.value.text = item;
    }
    if (!onlyBlanksFrom(line, rest)) result = {ParseOutcome::Refused, {}};
    return result;
}

ParsedValue parseInteger(std::string_view line) {
    if (line.empty()) return {};
    const NumberScan n = scanNumber(line, false);
    if (n.length == 0) return {ParseOutcome::Refused, {}};
    std::size_t rest = n.length;
    // One mark is passed over without changing the value: 12% gives 12, but 12%% is refused.
    if (rest < line.size() &&
        (line[rest] == '#' || line[rest] == '!' || line[rest] == '%' || line[rest] == '&'))
        ++rest;
    if (!onlyBlanksFrom(line, rest)) return {ParseOutcome::Refused, {}};
    const double rounded = roundHalfEven(n.value);
    // The range is tested after rounding and before the cast, which needs a value that fits:
    // 32767.4 is accepted as 32767, while 32767.5 becomes 32768 and overflows. Infinity fails here
    // too.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return {ParseOutcome::Overflow, {}};
    ParsedValue result;
    result.value.number = static_cast<std::int16_t>(rounded);
    return result;
}

}  // namespace

ParsedValue parseValue(std::string_view line, ValueKind kind) {
    // A line of blanks alone becomes empty here and is accepted as the empty text or 0.
    line.remove_prefix(skipLeadingSpace(line));
    return kind == ValueKind::Text ? parseText(line) : parseInteger(line);
}

double leadingNumber(std::string_view entry) {
    entry.remove_prefix(skipLeadingSpace(entry));
    return scanNumber(entry, true).value;
}

double roundHalfEven(double value) {
    // Infinity is returned as it is, since subtracting its floor would give NaN; parseInteger then
    // reports Overflow.
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double diff = value - below;
    if (diff < 0.5) return below;
    if (diff > 0.5) return below + 1;
    // Compared with 0 because fmod gives -1 for a negative odd number: -2.5 has the floor -3 and
    // goes to -2, while 2.5 goes to 2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace marvent
