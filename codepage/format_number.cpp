/*
 * Both overloads send whole numbers through signed_, so 5 gives " 5 " whether it comes as an
 * integer or a float; other floats are edited from printf's text.
 */
#include "codepage/format_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace marvent {

namespace {
std::string signed_(long long v) {
    std::string s = v < 0 ? "-" : " ";
    s += std::to_string(v < 0 ? -v : v);
    s += ' ';
    return s;
}
}  // namespace

std::string formatNumber(std::int16_t value) {
    return signed_(value);
}

std::string formatNumber(float value) {
    if (!std::isfinite(value))
        return std::string(value < 0 ? "-" : " ") + (std::isnan(value) ? "NaN " : "Inf ");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    // Read back so that the test sees the rounded value: 2.9999998 prints as "3" and is laid out
    // as whole.
    const double rounded = std::strtod(buf, nullptr);
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e7)
        return signed_(static_cast<long long>(rounded));
    // Fractions and large values: the shortest form of 7 significant digits, exponent as E+nn.
    std::string text = buf;
    if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    std::string_view digits = text;
    std::string out = value < 0 ? "-" : " ";
    // The sign is already in `out`. Removing it first lets the next test see the "0." of -0.25,
    // which ends as "-.25 ".
    if (digits.front() == '-') digits.remove_prefix(1);
    if (digits.substr(0, 2) == "0.") digits.remove_prefix(1);  // .5 rather than 0.5
    out += digits;
    out += ' ';
    return out;
}

}  // namespace marvent
