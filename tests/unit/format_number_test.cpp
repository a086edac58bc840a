/*
 * Checks number formatting through tables of value and exact text: a minus or blank leads, and one
 * blank always trails.
 */
#include "codepage/format_number.h"

#include <gtest/gtest.h>

namespace marvent {
namespace {

TEST(FormatNumber, IntegersHaveASignPlaceAndATrailingBlank) {
    // -32768 has no positive counterpart in sixteen bits.
    const std::pair<std::int16_t, const char*> cases[] = {
        {0, " 0 "},    {5, " 5 "},         {7, " 7 "},          {-3, "-3 "},
        {-12, "-12 "}, {32767, " 32767 "}, {-32768, "-32768 "},
    };
    for (auto [v, text] : cases) EXPECT_EQ(formatNumber(v), text) << v;
}

TEST(FormatNumber, SinglePrecisionWholeValuesLookLikeIntegers) {
    // A fraction below one has no zero before its point: -0.5 gives "-.5 ".
    const std::pair<float, const char*> cases[] = {
        {12.0f, " 12 "}, {0.0f, " 0 "},    {-600.0f, "-600 "}, {1234567.0f, " 1234567 "},
        {1.5f, " 1.5 "}, {0.25f, " .25 "}, {-0.5f, "-.5 "},
    };
    for (auto [v, text] : cases) EXPECT_EQ(formatNumber(v), text) << v;
}

}  // namespace
}  // namespace marvent
