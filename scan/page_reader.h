// One scanned page read by the sheet's geometry: its QR code decoded, its four corner marks found near
// where the code puts them, a homography fitted from the marks and checked against the code's corners,
// then every bubble measured. A page is refused with a reason, never guessed: no code, a code that is
// no sheet's, a mark not found, marks and code that disagree by more than 1 mm.
#pragma once

#include <functional>
#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <vector>

#include "scan/sheet_payload.h"

namespace marvent {

struct PageReading {
    std::string refused;  // why the page cannot be read; empty when it was
    SheetId id;
    // The darkness of each bubble, 0 for paper to 1 for the corner marks' black: per question on the
    // page, per choice; and per column of the student number, per digit 0 to 9.
    std::vector<std::vector<double>> questions;
    std::vector<std::vector<double>> digits;
    cv::Matx33d frameToImage;  // millimetres of the frame to pixels of the page
    double misfit = 0;         // the marks' fit against the code's corners, mm
};

// The choices per question of the page of `id` (2 to 5 each); nothing when the sheet is of no known
// version or test (the reason in `why`).
using PageLayout = std::function<std::optional<std::vector<int>>(const SheetId& id, std::string& why)>;

// Reads `grey` (8-bit, one channel).
PageReading readPage(const cv::Mat& grey, const PageLayout& layout);

}  // namespace marvent
