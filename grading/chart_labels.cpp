#include "grading/chart_labels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace marvent {

namespace {

// The places tried for a box of `w` by `h` beside the point (px, py), nearest first: to the right, the
// left, above, below and at the corners, each at gaps growing up to `reach`.
std::vector<LabelBox> candidates(double px, double py, double w, double h, double reach) {
    std::vector<LabelBox> out;
    constexpr double kFirstGap = 2.5;
    const int steps = 6;
    for (int s = 0; s <= steps; ++s) {
        const double g = kFirstGap + (reach - kFirstGap) * s / steps;
        const double d = g / std::sqrt(2.0);
        out.push_back({px + g, py - h / 2, w, h});
        out.push_back({px - g - w, py - h / 2, w, h});
        out.push_back({px - w / 2, py - g - h, w, h});
        out.push_back({px - w / 2, py + g, w, h});
        out.push_back({px + d, py - d - h, w, h});
        out.push_back({px - d - w, py - d - h, w, h});
        out.push_back({px + d, py + d, w, h});
        out.push_back({px - d - w, py + d, w, h});
        // Slid along the side, for a wide box among neighbours.
        out.push_back({px + g, py - h, w, h});
        out.push_back({px + g, py, w, h});
        out.push_back({px - g - w, py - h, w, h});
        out.push_back({px - g - w, py, w, h});
    }
    return out;
}

bool inside(const LabelBox& b, const LabelBox& area) {
    return b.x >= area.x && b.y >= area.y && b.x + b.width <= area.x + area.width &&
           b.y + b.height <= area.y + area.height;
}

// The room a drawn point takes, which a label should leave free.
LabelBox dot(double x, double y) {
    constexpr double kRadius = 2.4;
    return {x - kRadius, y - kRadius, 2 * kRadius, 2 * kRadius};
}

// Boxes kept in cells of a grid over the area, so that a new box is held only against its neighbours:
// placing every label takes time in proportion to their number, however many there are.
class BoxGrid {
  public:
    explicit BoxGrid(const LabelBox& area) : area_(area) {
        columns_ = std::max(1, static_cast<int>(area.width / kCell) + 1);
        rows_ = std::max(1, static_cast<int>(area.height / kCell) + 1);
        cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    }
    void add(const LabelBox& b, std::size_t id) {
        boxes_.push_back({b, id});
        forCells(b, [&](std::vector<std::size_t>& cell) { cell.push_back(boxes_.size() - 1); });
    }
    // Whether `b` meets a box of the grid other than one of `except`.
    bool meets(const LabelBox& b, std::size_t except = static_cast<std::size_t>(-1)) {
        bool met = false;
        forCells(b, [&](std::vector<std::size_t>& cell) {
            for (std::size_t k : cell)
                if (!met && boxes_[k].id != except && b.intersects(boxes_[k].box)) met = true;
        });
        return met;
    }

  private:
    static constexpr double kCell = 24;
    struct Entry {
        LabelBox box;
        std::size_t id;
    };
    template <typename F>
    void forCells(const LabelBox& b, F&& f) {
        const auto column = [&](double x) {
            return std::clamp(static_cast<int>((x - area_.x) / kCell), 0, columns_ - 1);
        };
        const auto row = [&](double y) {
            return std::clamp(static_cast<int>((y - area_.y) / kCell), 0, rows_ - 1);
        };
        for (int r = row(b.y); r <= row(b.y + b.height); ++r)
            for (int c = column(b.x); c <= column(b.x + b.width); ++c)
                f(cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                         static_cast<std::size_t>(c)]);
    }
    LabelBox area_;
    int columns_ = 1, rows_ = 1;
    std::vector<Entry> boxes_;
    std::vector<std::vector<std::size_t>> cells_;
};

class Placer {
  public:
    Placer(const std::vector<PlacedLabel>& labels, const LabelBox& area)
        : area_(area), boxes_(area), dots_(area) {
        for (std::size_t i = 0; i < labels.size(); ++i) dots_.add(dot(labels[i].x, labels[i].y), i);
    }

    // The first of `tries` that is inside the area and clear of every box so far (and, with `spareDots`,
    // of every point other than its own); false when there is none.
    bool place(const std::vector<LabelBox>& tries, std::size_t own, bool spareDots, LabelBox& chosen) {
        for (const LabelBox& b : tries) {
            // Labels side by side keep a little room between them, so that each reads as one.
            constexpr double kRoom = 1.5;
            const LabelBox roomy{b.x - kRoom, b.y - kRoom, b.width + 2 * kRoom, b.height + 2 * kRoom};
            if (!inside(b, area_) || boxes_.meets(roomy) || (spareDots && dots_.meets(b, own))) continue;
            boxes_.add(b, own);
            chosen = b;
            return true;
        }
        return false;
    }

  private:
    LabelBox area_;
    BoxGrid boxes_, dots_;
};

std::vector<std::string> labelLines(const std::vector<int>& names, int perLine) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i % static_cast<std::size_t>(perLine) == 0) lines.emplace_back();
        std::string& l = lines.back();
        l += std::to_string(names[i]);
        if (i + 1 < names.size()) l += ",";
        if ((i + 1) % static_cast<std::size_t>(perLine) != 0 && i + 1 < names.size()) l += " ";
    }
    return lines;
}

}  // namespace

std::string numberTag(int number) {
    std::string tag(1, '[');
    tag += std::to_string(number);
    tag += ']';
    return tag;
}

std::vector<PlacedLabel> placeChartLabels(const std::vector<ChartPoint>& points, const LabelBox& area,
                                          const LabelStyle& style) {
    // The points that share a place: one label for them all, at the first one's place.
    std::vector<PlacedLabel> labels;
    std::map<std::pair<double, double>, std::size_t> at;
    for (const ChartPoint& p : points) {
        const auto [it, added] = at.try_emplace({p.x, p.y}, labels.size());
        if (added) labels.push_back({p.x, p.y, {}, {}, false, 0, false, {}});
        labels[it->second].names.push_back(p.name);
    }
    const double line = style.size * style.lineHeight, glyph = style.size * style.advance;
    const auto boxSize = [&](const std::vector<std::string>& text, double& w, double& h) {
        std::size_t widest = 0;
        for (const std::string& l : text) widest = std::max(widest, l.size());
        w = glyph * static_cast<double>(widest);
        h = line * static_cast<double>(text.size());
    };

    Placer placer(labels, area);
    // The labels of most names first: they are the hardest to fit. Ties left to right, top to bottom.
    std::vector<std::size_t> order(labels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (labels[a].names.size() != labels[b].names.size())
            return labels[a].names.size() > labels[b].names.size();
        return std::make_pair(labels[a].x, labels[a].y) < std::make_pair(labels[b].x, labels[b].y);
    });
    std::vector<std::size_t> unplaced;
    for (std::size_t i : order) {
        PlacedLabel& l = labels[i];
        l.lines = labelLines(l.names, style.namesPerLine);
        double w = 0, h = 0;
        boxSize(l.lines, w, h);
        const std::vector<LabelBox> tries = candidates(l.x, l.y, w, h, style.reach);
        l.placed = placer.place(tries, i, true, l.box) || placer.place(tries, i, false, l.box);
        if (!l.placed) unplaced.push_back(i);
    }
    // Numbered in the order of the chart, left to right; each tag as near its point as there is room.
    std::sort(unplaced.begin(), unplaced.end(), [&](std::size_t a, std::size_t b) {
        return std::make_pair(labels[a].x, labels[a].y) < std::make_pair(labels[b].x, labels[b].y);
    });
    int number = 0;
    for (std::size_t i : unplaced) {
        PlacedLabel& l = labels[i];
        l.number = ++number;
        double w = 0, h = 0;
        boxSize({numberTag(l.number)}, w, h);
        for (double reach = style.reach; reach <= 8 * style.reach && !l.tagged; reach *= 2)
            l.tagged = placer.place(candidates(l.x, l.y, w, h, reach), i, false, l.box);
    }
    return labels;
}

}  // namespace marvent
