/*
 * Tells from text alone whether a name asks for a PDF and which date a setting gives.
 */
#include "pdf/pdf_info.h"

#include <charconv>

#include "formats/input_text.h"

namespace marvent {

bool hasPdfExtension(std::string_view name) {
    if (name.size() < 4) return false;
    return asciiLowered(name.substr(name.size() - 4)) == ".pdf";
}

std::optional<std::int64_t> sourceDateEpoch(std::string_view value, bool& valid) {
    valid = true;
    if (value.empty()) return std::nullopt;
    std::int64_t seconds = 0;
    // "12x" parses as 12 without an error but leaves `end` at the x, so `end` must be checked as
    // well.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // Years 1970 to 9999: what a PDF date can say.
    if (ec != std::errc() || end != value.data() + value.size() || seconds < 0 || seconds > 253402300799) {
        valid = false;
        return std::nullopt;
    }
    return seconds;
}

}  // namespace marvent
