// The new order of the questions for one sort.
#pragma once

#include <cstdint>
#include <vector>

#include "quiz/random_source.h"

namespace marvent {

// place[i] is the new place (from 0) of the question now at place i (from 0), for `count` questions (at
// most 32766). Fisher-Yates with unbiased draws: each of the count! orders is equally likely, and the time
// is linear in `count`.
std::vector<std::uint16_t> drawOrder(int count, RandomSource& random);

}  // namespace marvent
