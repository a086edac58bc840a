// The random source of the sort and of the versions of a test: a 64-bit Mersenne Twister, seeded afresh
// for every sort or from a seed the teacher can give again, and draws of whole numbers below a bound in
// which every value is equally likely.
#pragma once

#include <cstdint>
#include <random>

namespace marvent {

// Every value from 0 to bound - 1 equally likely (bound at least 1). The 2^64 mod bound lowest raw values
// are drawn again, so that each remainder comes from the same number of raw values: a plain remainder
// would favour the small ones.
template <class Next>
std::uint64_t drawBelow(std::uint64_t bound, Next&& next) {
    const std::uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
    for (;;) {
        const std::uint64_t raw = next();
        if (raw >= rejected) return raw % bound;
    }
}

class RandomSource {
  public:
    // Seeded from the time of day (its hundredths) and from `entropy`: the time alone has only 8,640,000
    // values, far fewer than the orders of a dozen questions, and two sorts in the same hundredth of a
    // second would repeat an order.
    RandomSource(float secondsSinceMidnight, std::uint64_t entropy);
    // Seeded with `seed` itself (the generator's own seeding), so that the same seed gives the same
    // draws on every machine.
    explicit RandomSource(std::uint64_t seed) : generator_(seed) {}

    std::uint64_t below(std::uint64_t bound) {
        return drawBelow(bound, [this] { return static_cast<std::uint64_t>(generator_()); });
    }

  private:
    std::mt19937_64 generator_;
};

// 64 bits from the system's entropy source; 0 where it has none, which leaves the time of day as the seed.
std::uint64_t systemEntropy();

}  // namespace marvent
