// Where the labels of a scatter chart go so that every one can be read: the points that share a place get
// one label listing them all, and each label is put beside its point where it overlaps no other label.
// One that finds no room within 5 mm of its point is numbered instead: a short tag "[n]" goes as near as
// it can be put, and the caller lists the number with the label's text under the chart. Pure: sizes in
// points, for a monospaced font whose glyphs are `advance` times the size wide.
#pragma once

#include <string>
#include <vector>

namespace marvent {

struct LabelBox {
    double x = 0, y = 0, width = 0, height = 0;  // the top left corner, y growing downwards
    bool intersects(const LabelBox& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};

struct ChartPoint {
    double x = 0, y = 0;  // where the point is drawn
    int name = 0;         // what the label says of it (a master number)
};

struct PlacedLabel {
    double x = 0, y = 0;             // the point
    std::vector<int> names;          // the names of every point there, in the order given
    std::vector<std::string> lines;  // the label's text, one line each: "4, 8, 12"
    bool placed = false;             // `box` beside the point holds the text
    int number = 0;                  // else its number in the list under the chart (from 1)
    bool tagged = false;             // and `box` holds the tag "[n]"
    LabelBox box;
};

struct LabelStyle {
    double size = 6;               // the font size
    double advance = 0.6020508;    // of DejaVu Sans Mono
    double lineHeight = 1.2;       // times the size
    double reach = 5 / 25.4 * 72;  // 5 mm: the farthest a label's box may be from its point
    int namesPerLine = 12;
};

// The tag of a numbered label: "[3]".
std::string numberTag(int number);

// The labels of `points` within `area` (no box leaves it). No two boxes of the result intersect, nor does
// any cover a point it does not name where there is another place to go.
std::vector<PlacedLabel> placeChartLabels(const std::vector<ChartPoint>& points, const LabelBox& area,
                                          const LabelStyle& style = {});

}  // namespace marvent
