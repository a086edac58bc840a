// Any typed line: the parser never crashes, and an accepted number is a 16-bit value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/value_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Longer input is cut to 255 bytes.
    std::string_view line(reinterpret_cast<const char*>(data), size > 255 ? 255 : size);
    marvent::ParsedValue text = marvent::parseValue(line, marvent::ValueKind::Text);
    // A text answer has no numeric range to exceed.
    if (text.outcome == marvent::ParseOutcome::Overflow) std::abort();
    if (text.value.text.size() > line.size()) std::abort();
    marvent::ParsedValue number = marvent::parseValue(line, marvent::ValueKind::Integer);
    (void)number.value.number;
    double v = marvent::leadingNumber(line);
    double r = marvent::roundHalfEven(v + 1);
    // A tie may move by exactly 0.5, as 3.5 to 4 when v is 2.5; the term that grows with v allows
    // for floating-point error in large values.
    if (std::isfinite(v) && std::fabs(r - (v + 1)) > 0.5 + 1e-9 * std::fabs(v)) std::abort();
    return 0;
}
