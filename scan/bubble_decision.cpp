#include "scan/bubble_decision.h"

#include <algorithm>

namespace marvent {

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

}  // namespace

std::vector<double> blankLevels(const std::vector<std::vector<double>>& rows, int letters) {
    // Each row's darkest bubble is left out: it may be a mark, and a page on which most answers are one
    // letter would otherwise take that letter's marks for its blank.
    std::vector<std::vector<double>> byLetter(static_cast<std::size_t>(letters));
    std::vector<double> all;
    for (const auto& row : rows) {
        if (row.empty()) continue;
        const auto darkest = std::max_element(row.begin(), row.end()) - row.begin();
        for (std::size_t l = 0; l < row.size() && l < byLetter.size(); ++l)
            if (static_cast<std::ptrdiff_t>(l) != darkest) {
                byLetter[l].push_back(row[l]);
                all.push_back(row[l]);
            }
    }
    const double common = median(all);
    std::vector<double> levels;
    // A letter that few rows have (the student number's few columns) takes what the page's bubbles
    // have in common.
    for (const auto& v : byLetter) levels.push_back(v.size() >= 12 ? median(v) : common);
    return levels;
}

Cuts pageCuts(const std::vector<std::vector<double>>& rows) {
    // The page's clear marks: each row's darkest bubble, where it is well above the paper.
    std::vector<double> marks;
    for (const auto& row : rows)
        if (!row.empty()) {
            const double top = *std::max_element(row.begin(), row.end());
            if (top >= 0.3) marks.push_back(top);
        }
    const double level = marks.size() >= 3 ? median(marks) : 0.6;
    Cuts cuts;
    cuts.marked = std::clamp(0.5 * level, 0.2, 0.3);
    cuts.blank = std::clamp(0.2 * level, 0.08, 0.12);
    return cuts;
}

RowReading decideRow(const std::vector<double>& excess, const Cuts& cuts) {
    RowReading r;
    int marked = 0, doubtful = 0;
    for (std::size_t i = 0; i < excess.size(); ++i) {
        if (excess[i] >= cuts.marked) {
            ++marked;
            r.choice = static_cast<int>(i);
        } else if (excess[i] > cuts.blank) {
            ++doubtful;
        }
    }
    if (marked >= 2) {
        r.kind = RowReading::Multi;
        r.choice = -1;
        r.reason = std::to_string(marked) + " bubbles marked";
    } else if (doubtful > 0) {
        r.kind = RowReading::Doubt;
        r.reason = marked ? "a mark and a lighter one (an erasure?)" : "a light mark";
        r.choice = -1;
    } else if (marked == 1) {
        r.kind = RowReading::Marked;
    }
    return r;
}

}  // namespace marvent
