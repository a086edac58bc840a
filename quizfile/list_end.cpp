/*
 * Counts record numbers upward from the header's value or from 2, and leaves all file access to
 * the callback.
 */
#include "quizfile/list_end.h"

#include <limits>

namespace marvent {

std::int16_t locateEndRecord(int headerEnd, int recordsHeld, const std::function<bool(int)>& isEndRecordAt) {
    constexpr int kLast = std::numeric_limits<std::int16_t>::max();
    const bool named = headerEnd >= 2 && headerEnd <= recordsHeld;
    for (int r = named ? headerEnd : 2;; ++r) {
        // The bounds come first, so the callback sees only held records; with recordsHeld 0 the
        // answer is 2.
        if (r > recordsHeld || r == kLast || isEndRecordAt(r)) return static_cast<std::int16_t>(r);
    }
}

}  // namespace marvent
