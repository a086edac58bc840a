/*
 * Maps question file bytes to Unicode through the code page and back through a sorted table, which
 * is filled from the forward mapping itself so that the two directions agree.
 */
#include "codepage/file_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "codepage/cp437.h"
#include "codepage/utf8.h"

namespace marvent {

namespace {

using Reverse = std::array<std::pair<char32_t, std::uint8_t>, 256>;

const Reverse& reverseTable() {
    static const Reverse table = [] {
        Reverse t{};
        for (int b = 0; b < 256; ++b) t[b] = {fileByteToUnicode(static_cast<std::uint8_t>(b)), b};
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

char32_t fileByteToUnicode(std::uint8_t byte) {
    // The code page shows both 0 and 32 as a space; without this exception byte 0 would come back
    // as 32.
    return byte == 0 ? U'\0' : cp437ToUnicode(byte);
}

std::optional<std::uint8_t> unicodeToFileByte(char32_t code) {
    // A shortcut only: the table holds the same answers for these.
    if (code >= 32 && code < 127) return static_cast<std::uint8_t>(code);
    const Reverse& t = reverseTable();
    auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, std::uint8_t>{code, 0});
    if (it != t.end() && it->first == code) return it->second;
    return std::nullopt;
}

std::string fileTextToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(fileByteToUnicode(static_cast<std::uint8_t>(c)), out);
    return out;
}

}  // namespace marvent
