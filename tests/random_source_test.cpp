// The random source of the sort: unbiased draws below a bound, and a seed from the time and the entropy.
#include "quiz/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace marvent {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(DrawBelow, RawValuesThatWouldFavourSmallResultsAreDrawnAgain) {
    struct Case {
        std::uint64_t bound;
        std::vector<std::uint64_t> raw;  // what the generator gives, in order
        std::uint64_t result;
        int drawn;  // how many raw values were taken
    } cases[] = {
        {1, {kMax}, 0, 1},
        {2, {0}, 0, 1},     // 2 divides 2^64: nothing is rejected
        {3, {0, 7}, 1, 2},  // 2^64 mod 3 = 1: raw 0 is the one value too many
        {3, {1}, 1, 1},
        {6, {0, 3, 4}, 4, 3},  // 2^64 mod 6 = 4: raw 0 to 3 rejected
        // Half the range plus one: about half of all raw values are rejected, never a result above the bound.
        {(kMax >> 1) + 2, {(kMax >> 1) - 1, kMax}, kMax - ((kMax >> 1) + 2), 2},
    };
    for (const Case& c : cases) {
        std::size_t next = 0;
        const std::uint64_t got = drawBelow(c.bound, [&] { return c.raw.at(next++); });
        EXPECT_EQ(got, c.result) << c.bound;
        EXPECT_EQ(next, static_cast<std::size_t>(c.drawn)) << c.bound;
    }
}

TEST(RandomSource, TheSameTimeAndEntropyRepeatAndEitherChangesTheSequence) {
    const auto first = [](float seconds, std::uint64_t entropy) {
        RandomSource r(seconds, entropy);
        std::vector<std::uint64_t> v;
        for (int i = 0; i < 4; ++i) v.push_back(r.below(kMax));
        return v;
    };
    EXPECT_EQ(first(36000.25f, 99), first(36000.25f, 99));
    EXPECT_NE(first(36000.25f, 99), first(36000.26f, 99));  // one hundredth later
    EXPECT_NE(first(36000.25f, 99), first(36000.25f, 100));
    EXPECT_NE(first(36000.25f, 99), first(36000.25f, 99ull << 32));  // the high half of the entropy counts
    EXPECT_NE(systemEntropy(), systemEntropy());
}

TEST(RandomSource, DrawsCoverEveryValueEvenly) {
    RandomSource r(12345.67f, systemEntropy());
    constexpr int kBound = 10, kDraws = 100000;
    std::vector<int> count(kBound, 0);
    for (int i = 0; i < kDraws; ++i) {
        const std::uint64_t v = r.below(kBound);
        ASSERT_LT(v, static_cast<std::uint64_t>(kBound));
        ++count[v];
    }
    double chiSquare = 0;
    const double expected = double(kDraws) / kBound;
    for (int c : count) chiSquare += (c - expected) * (c - expected) / expected;
    EXPECT_LT(chiSquare, 50.0);  // 9 degrees of freedom: exceeded by chance once in ten million runs
}

}  // namespace
}  // namespace marvent
