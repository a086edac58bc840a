// The hand-in: "HANDING IN YOUR TEST" while the answers are stored (F10 does nothing meanwhile), then
// that the test was handed in (with the score, when asked for) and a key to end; or why it could not be,
// with the choice to try again (Y) or to go back to the overview (N).
#pragma once

#include <optional>

#include "take/sitting.h"

namespace marvent {

// The sitting's exit status once handed in and the closing key pressed; nothing to go back to the
// overview.
// With `timeUp` the time limit was reached: the screens say so and there is no going back.
std::optional<int> handInScreens(Console& c, const Sitting& s, const SittingOptions& options,
                                 const HandIn& handIn, bool timeUp = false);

}  // namespace marvent
