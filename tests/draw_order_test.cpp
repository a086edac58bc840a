// The new order of a sort: a full permutation of the places, every order equally likely.
#include "quiz/draw_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

namespace marvent {
namespace {

TEST(DrawOrder, EveryPlaceIsTakenOnceForAnySizeTheFormatAllows) {
    RandomSource r(100.0f, systemEntropy());
    for (int count : {0, 1, 2, 7, 600, 601, 32765}) {
        std::vector<std::uint16_t> place = drawOrder(count, r);
        ASSERT_EQ(place.size(), static_cast<std::size_t>(count));
        std::sort(place.begin(), place.end());
        std::vector<std::uint16_t> all(place.size());
        std::iota(all.begin(), all.end(), std::uint16_t{0});
        EXPECT_EQ(place, all) << count;
    }
}

TEST(DrawOrder, AllTwentyFourOrdersOfFourQuestionsAreEquallyLikely) {
    RandomSource r(200.0f, systemEntropy());
    constexpr int kDraws = 24000;
    std::map<std::vector<std::uint16_t>, int> seen;
    for (int i = 0; i < kDraws; ++i) ++seen[drawOrder(4, r)];
    ASSERT_EQ(seen.size(), 24u);
    double chiSquare = 0;
    const double expected = kDraws / 24.0;
    for (const auto& [order, n] : seen) chiSquare += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chiSquare, 70.0);  // 23 degrees of freedom: exceeded by chance about once in a million runs
}

}  // namespace
}  // namespace marvent
