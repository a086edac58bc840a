// The correct-answer letter as a teacher types it: one of "A" to "E" or "a" to "e", stored in upper case.
#pragma once

#include <optional>
#include <string_view>

namespace marvent {

// The stored answer letter when `typed` is exactly one of "A" to "E" or "a" to "e", else nothing.
std::optional<char> acceptedAnswer(std::string_view typed);

}  // namespace marvent
