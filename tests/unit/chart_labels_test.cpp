// The labels of the facility-discrimination chart: the questions that share a point listed once, no two
// labels on top of each other, each within 5 mm of its point or numbered.
#include "grading/chart_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace marvent::test {
namespace {

constexpr LabelBox kArea{100, 100, 400, 400};

// How far the box is from the point: 0 when the point is inside it.
double distance(const PlacedLabel& l) {
    const double dx = std::max({l.box.x - l.x, 0.0, l.x - (l.box.x + l.box.width)});
    const double dy = std::max({l.box.y - l.y, 0.0, l.y - (l.box.y + l.box.height)});
    return std::hypot(dx, dy);
}

// Every drawn box inside the area and clear of every other; a label beside its point within 5 mm; the
// numbered ones numbered 1, 2, ... Returns how many are numbered.
int checkLabels(const std::vector<PlacedLabel>& labels) {
    std::vector<LabelBox> drawn;
    std::vector<int> numbers;
    for (const PlacedLabel& l : labels) {
        EXPECT_FALSE(l.placed && l.number) << l.lines.front();
        if (l.placed) {
            EXPECT_LE(distance(l), LabelStyle{}.reach + 1e-9) << l.lines.front();
        }
        if (l.number) numbers.push_back(l.number);
        if (!l.placed && !l.tagged) continue;
        EXPECT_GE(l.box.x, kArea.x);
        EXPECT_LE(l.box.y + l.box.height, kArea.y + kArea.height);
        for (const LabelBox& other : drawn) EXPECT_FALSE(l.box.intersects(other)) << l.lines.front();
        drawn.push_back(l.box);
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i) + 1);
    return static_cast<int>(numbers.size());
}

TEST(ChartLabels, QuestionsThatShareAPointAreListedOnceBesideIt) {
    // 41 questions on four points, as a class whose answers come in four patterns puts them.
    std::vector<ChartPoint> points;
    const double at[4][2] = {{300, 100}, {300, 166}, {200, 233}, {466, 233}};
    for (int q = 1; q <= 41; ++q) points.push_back({at[q % 4][0], at[q % 4][1], q});
    const std::vector<PlacedLabel> labels = placeChartLabels(points, kArea);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].names, (std::vector<int>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41}));
    EXPECT_EQ(labels[0].lines, (std::vector<std::string>{"1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41"}));
    EXPECT_EQ(checkLabels(labels), 0);
    for (const PlacedLabel& l : labels) EXPECT_TRUE(l.placed);
}

TEST(ChartLabels, ACrowdedChartNumbersWhatHasNoRoomAndNothingOverlaps) {
    // Points drawn at random: spread over the chart, and packed into one corner.
    std::uint64_t seed = 12345;
    const auto next = [&seed](double range) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(seed >> 11) / 9007199254740992.0 * range;
    };
    for (const double spread : {400.0, 60.0, 12.0}) {
        SCOPED_TRACE(spread);
        std::vector<ChartPoint> points;
        for (int q = 1; q <= 200; ++q)
            points.push_back({kArea.x + 10 + next(spread), kArea.y + 10 + next(spread), q});
        const std::vector<PlacedLabel> labels = placeChartLabels(points, kArea);
        const int numbered = checkLabels(labels);
        if (spread < 100) {
            EXPECT_GT(numbered, 0);
        }
    }
}

}  // namespace
}  // namespace marvent::test
