/*
 * Packs values into one string and reads them back in the same order, untagged, so both ends must
 * agree on the sequence. Everything rests on number, lengths included. A failed read empties the
 * rest, so later reads give zeros or empty values and ok can be asked once at the end.
 */
#include "quizfile/helper_wire.h"

#include <cstring>

namespace marvent {

void WireWriter::number(std::int64_t value) {
    char b[8];
    std::memcpy(b, &value, 8);
    bytes_.append(b, 8);
}

void WireWriter::real(double value) {
    std::int64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    number(bits);
}

void WireWriter::text(std::string_view value) {
    number(static_cast<std::int64_t>(value.size()));
    bytes_ += value;
}

void WireWriter::texts(const std::vector<std::string>& values) {
    number(static_cast<std::int64_t>(values.size()));
    for (const std::string& v : values) text(v);
}

std::int64_t WireReader::number() {
    std::int64_t value = 0;
    if (rest_.size() < 8) {
        ok_ = false;
        rest_ = {};
        return 0;
    }
    std::memcpy(&value, rest_.data(), 8);
    rest_.remove_prefix(8);
    return value;
}

double WireReader::real() {
    const std::int64_t bits = number();
    double value = 0;
    std::memcpy(&value, &bits, 8);
    return value;
}

std::size_t WireReader::count(std::size_t least) {
    const std::int64_t n = number();
    // Dividing the rest cannot overflow as multiplying n could: with 20 bytes left and least 8, 2
    // passes and 3 fails.
    if (n < 0 || static_cast<std::uint64_t>(n) > rest_.size() / (least ? least : 1)) {
        ok_ = false;
        rest_ = {};
        return 0;
    }
    return static_cast<std::size_t>(n);
}

std::string WireReader::text() {
    return std::string(textView());
}

std::string_view WireReader::textView() {
    const std::size_t n = count(1);
    const std::string_view value = rest_.substr(0, n);
    rest_.remove_prefix(n);
    return value;
}

std::vector<std::string> WireReader::texts() {
    // Even an empty text takes 8 bytes for its length, so count's default bounds this allocation.
    std::vector<std::string> values(count());
    for (std::string& v : values) v = text();
    return values;
}

}  // namespace marvent
