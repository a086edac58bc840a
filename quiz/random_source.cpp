/*
 * Seeds the generator from clock and system entropy together, so that losing the entropy still
 * leaves a seed.
 */
#include "quiz/random_source.h"

#include <cmath>
#include <exception>

namespace marvent {

RandomSource::RandomSource(float secondsSinceMidnight, std::uint64_t entropy) {
    const auto hundredths = static_cast<std::uint32_t>(std::lround(secondsSinceMidnight * 100.0f));
    // seed_seq works on 32-bit words, so the entropy goes in as two halves.
    std::seed_seq seed{hundredths, static_cast<std::uint32_t>(entropy),
                       static_cast<std::uint32_t>(entropy >> 32)};
    generator_.seed(seed);
}

std::uint64_t systemEntropy() {
    try {
        std::random_device device;
        const std::uint64_t high = device();
        return high << 32 | device();
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace marvent
