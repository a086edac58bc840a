// Code page text as UTF-8 in bulk: the same as each byte's glyph in turn, whatever byte stands wherever.
#include <gtest/gtest.h>

#include <string>

#include "codepage/cp437.h"

namespace marvent {
namespace {

TEST(Cp437Text, EveryByteAtEveryPlaceOfARunGivesItsGlyph) {
    for (int byte = 0; byte < 256; ++byte) {
        for (std::size_t at = 0; at < 24; ++at) {
            std::string bytes(24, 'x');
            bytes[at] = static_cast<char>(byte);
            std::string expected;
            for (char c : bytes) expected += cp437Utf8(static_cast<std::uint8_t>(c));
            std::string got = "kept ";
            appendCp437AsUtf8(bytes, got);
            ASSERT_EQ(got, "kept " + expected) << byte << " at " << at;
        }
    }
}

}  // namespace
}  // namespace marvent
