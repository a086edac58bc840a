// What scanners, copiers and phones do to a page, seeded: each kind turns a filled page rendered at its
// resolution into the file a teacher would scan in.
#pragma once

#include <filesystem>
#include <opencv2/core.hpp>
#include <random>
#include <string>
#include <vector>

namespace marvent::test {

struct Degradation {
    std::string name;
    int dpi;  // the resolution the page is rendered at
};

// clean at 150, 200 and 300 dpi; rotated 0-3 degrees; upside down; scaled and shifted; noise and blur;
// JPEG quality 30-90; uneven light; a copier's 1-bit G4 TIFF; the same as a 1-bit PDF; a phone photo.
const std::vector<Degradation>& degradations();

// Writes page `grey` degraded as `kind` into `folder` as `stem` plus the kind's extension; the file's name.
std::string writeScan(const Degradation& kind, const cv::Mat& grey, const std::filesystem::path& folder,
                      const std::string& stem, std::mt19937_64& random);

}  // namespace marvent::test
