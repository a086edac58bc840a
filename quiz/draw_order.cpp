#include "quiz/draw_order.h"

#include <numeric>
#include <utility>

namespace marvent {

std::vector<std::uint16_t> drawOrder(int count, RandomSource& random) {
    std::vector<std::uint16_t> place(static_cast<std::size_t>(count > 0 ? count : 0));
    std::iota(place.begin(), place.end(), std::uint16_t{0});
    // Place i takes one of the places 0 to i that are still unassigned, each with the same chance.
    for (std::size_t i = place.size(); i > 1; --i) {
        const std::size_t j = random.below(i);
        std::swap(place[i - 1], place[j]);
    }
    return place;
}

}  // namespace marvent
