// How the questions are laid out in Q.DAT between the two passes of the sort.
#include "sort/shuffle_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "quiz/draw_order.h"

namespace marvent {
namespace {

// Each stretch receives exactly as many questions as it has places, in slots 0 to its size - 1 without a
// gap or a slot used twice, so the first pass never writes into a neighbouring stretch and the second
// pass finds every question; and within a stretch the slots follow the file order of the questions.
TEST(ShufflePlan, EveryStretchIsFilledExactlyInFileOrder) {
    RandomSource r(300.0f, systemEntropy());
    struct Case {
        int questions, stretch;
    } cases[] = {{1, kStretchRecords},
                 {5, 1},
                 {7, 3},
                 {9, 3},
                 {1000, kStretchRecords},
                 {2 * kStretchRecords + 7, kStretchRecords},
                 {32765, kStretchRecords}};
    for (const Case& c : cases) {
        const ShufflePlan plan(drawOrder(c.questions, r), c.stretch);
        int places = 0;
        for (int s = 0; s < plan.stretchCount(); ++s) {
            const int start = plan.stretchStart(s), size = plan.stretchSize(s);
            ASSERT_GT(size, 0);
            places += size;
            std::vector<int> slots;
            for (int t = start; t < start + size; ++t) {
                ASSERT_EQ(plan.stretchOf(t), s);
                slots.push_back(plan.slotOf(t));
            }
            std::vector<int> questionInSlot(static_cast<std::size_t>(size), -1);
            for (int q = 0; q < c.questions; ++q)
                if (plan.stretchOf(plan.placeOf(q)) == s) {
                    const int slot = plan.slotOf(plan.placeOf(q));
                    ASSERT_LT(slot, size) << c.questions << " questions, stretch " << s;
                    ASSERT_EQ(questionInSlot[static_cast<std::size_t>(slot)], -1) << "slot used twice";
                    questionInSlot[static_cast<std::size_t>(slot)] = q;
                }
            EXPECT_TRUE(std::is_sorted(questionInSlot.begin(), questionInSlot.end()));
            EXPECT_EQ(std::count(questionInSlot.begin(), questionInSlot.end(), -1), 0);
        }
        EXPECT_EQ(places, c.questions);
    }
}

}  // namespace
}  // namespace marvent
