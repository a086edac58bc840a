#include "sort/shuffle_plan.h"

#include <algorithm>
#include <utility>

namespace marvent {

ShufflePlan::ShufflePlan(std::vector<std::uint16_t> placeOf, int stretchRecords)
    : placeOf_(std::move(placeOf)), stretchRecords_(stretchRecords), slotOf_(placeOf_.size()) {
    // The first pass fills each stretch in file order: a question's slot is the count of questions
    // before it in the file that go to the same stretch.
    std::vector<std::uint16_t> filled(static_cast<std::size_t>(stretchCount()), 0);
    for (std::uint16_t place : placeOf_)
        slotOf_[place] = filled[static_cast<std::size_t>(stretchOf(place))]++;
}

int ShufflePlan::stretchSize(int stretch) const {
    return std::min(stretchRecords_, questions() - stretchStart(stretch));
}

}  // namespace marvent
