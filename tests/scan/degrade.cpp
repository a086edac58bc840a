/*
 * Builds test scans from a clean grey page: pixel helpers turn, dim, blur or speckle a copy, and
 * writeScan picks one recipe by the kind's name and saves the result. The random amounts come from
 * the caller's generator, so a sheet's seed settles what happens to it. The names listed in
 * degradations() and the strings compared in writeScan must agree, since a name that no branch
 * takes ends in an exception. The two 1-bit kinds also need the outside programs convert and
 * tiff2pdf.
 */
#include "tests/scan/degrade.h"

#include <cstdlib>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <stdexcept>

namespace marvent::test {

namespace {

// The distribution is built anew for each draw, so the generator `r` holds the whole random state.
// How it maps raw values is left to the standard library, so a seed repeats exactly only with the
// same one.
double uniform(std::mt19937_64& r, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(r);
}

// Turned by `degrees` about the middle, scaled, shifted by (dx, dy) pixels, white where the page was not.
cv::Mat moved(const cv::Mat& g, double degrees, double scale, double dx, double dy) {
    // The matrix is 2 by 3 doubles with the translation in its last column, so adding there shifts
    // the page after it is turned and scaled.
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(g.cols / 2.0f, g.rows / 2.0f), degrees, scale);
    m.at<double>(0, 2) += dx;
    m.at<double>(1, 2) += dy;
    cv::Mat out;
    // The output keeps the page's size, so corners turned past the edge are cut off.
    cv::warpAffine(g, out, m, g.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 255);
    return out;
}

// The sum is made in signed 16 bits because noise goes below zero; the last conversion clamps to
// 0..255. White 255 with noise +6 stays 255, with -6 becomes 249.
void noise(cv::Mat& g, double sigma, std::mt19937_64& r) {
    cv::Mat n(g.size(), CV_16SC1);
    // OpenCV keeps one generator per thread; setting its state from `r` ties the noise to the
    // sheet's seed, whichever thread runs it.
    cv::theRNG().state = r();
    cv::randn(n, 0, sigma);
    cv::Mat f;
    g.convertTo(f, CV_16SC1);
    f += n;
    f.convertTo(g, CV_8UC1);
}

// Light that falls off across the page, to `low` of full at the far side.
void unevenLight(cv::Mat& g, double low, bool across) {
    for (int y = 0; y < g.rows; ++y) {
        auto* row = g.ptr<std::uint8_t>(y);
        for (int x = 0; x < g.cols; ++x) {
            // `t` runs from 0 to just under 1. With `low` 0.8, a pixel of 200 halfway along is
            // multiplied by 0.9 and becomes about 180.
            const double t = across ? static_cast<double>(x) / g.cols : static_cast<double>(y) / g.rows;
            row[x] = static_cast<std::uint8_t>(row[x] * (1 - (1 - low) * t));
        }
    }
}

// The command goes through the shell, so callers quote their paths.
void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// The file's extension chooses the image format. The result is the bare name, so callers must join
// it to the folder again.
std::string write(const cv::Mat& g, const std::filesystem::path& file, std::vector<int> params = {}) {
    if (!cv::imwrite(file.string(), g, params)) throw std::runtime_error("cannot write " + file.string());
    return file.filename().string();
}

// A phone photo: the page on a darker table, seen at an angle (each corner moved up to about 10 degrees'
// worth), a shadow across it, the bottom edge curled up a little, light falling off.
cv::Mat phone(const cv::Mat& page, std::mt19937_64& r) {
    // The margin exceeds the 8 % of the width that a corner may move, so the whole page stays in
    // the picture: 1240 pixels wide gives a pad of 124 and a `k` of 99.2.
    const int pad = page.cols / 10;
    cv::Mat table(page.rows + 2 * pad, page.cols + 2 * pad, CV_8UC1, cv::Scalar(70));
    // The curl: the bottom 8 % of the page lifted toward the camera, shortened and shifted.
    cv::Mat curled = page.clone();
    const int start = page.rows * 92 / 100;
    cv::Mat mapX(page.size(), CV_32FC1), mapY(page.size(), CV_32FC1);
    for (int y = 0; y < page.rows; ++y)
        for (int x = 0; x < page.cols; ++x) {
            mapX.at<float>(y, x) = static_cast<float>(x);
            float sy = static_cast<float>(y);
            if (y > start) {
                const double t = static_cast<double>(y - start) / (page.rows - start);
                // The map names the source row for each output row. With 1000 rows the curl starts
                // at 920, and row 960 (t = 0.5) reads row 963. The square makes the bend start
                // without a jump; the last rows read past the page and get the table's grey.
                sy = static_cast<float>(y + 0.15 * t * t * (page.rows - start));
            }
            mapY.at<float>(y, x) = sy;
        }
    cv::remap(page, curled, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, 70);
    curled.copyTo(table(cv::Rect(pad, pad, page.cols, page.rows)));

    const double w = page.cols, h = page.rows, k = 0.08 * w;
    // Both corner lists must run in the same order, as the transform pairs them by position.
    std::vector<cv::Point2f> from = {{float(pad), float(pad)},
                                     {float(pad + w), float(pad)},
                                     {float(pad + w), float(pad + h)},
                                     {float(pad), float(pad + h)}};
    std::vector<cv::Point2f> to;
    for (const auto& p : from)
        to.emplace_back(static_cast<float>(p.x + uniform(r, -k, k)),
                        static_cast<float>(p.y + uniform(r, -k, k)));
    cv::Mat out;
    cv::warpPerspective(table, out, cv::getPerspectiveTransform(from, to), table.size(), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, 60);
    // The shadow: a soft band across the page, a third darker.
    cv::Mat shade(out.size(), CV_32FC1, cv::Scalar(1.0));
    const double a = uniform(r, 0.2, 0.6) * out.cols;
    for (int y = 0; y < out.rows; ++y)
        for (int x = 0; x < out.cols; ++x) {
            // `d` is the distance right of a slanted line that crosses column `a` at mid-height.
            // Left of it light is 0.65, then it climbs over 40 pixels: 0.825 at d = 20.
            const double d = (x - a) + 0.4 * (y - out.rows / 2.0);
            shade.at<float>(y, x) = static_cast<float>(d < 0 ? 0.65 : (d < 40 ? 0.65 + 0.35 * d / 40 : 1.0));
        }
    cv::Mat f;
    out.convertTo(f, CV_32FC1);
    f = f.mul(shade);
    f.convertTo(out, CV_8UC1);
    unevenLight(out, 0.8, true);
    // Noise comes last so that neither the shadow nor the falling light scales it down.
    noise(out, 4, r);
    return out;
}

}  // namespace

const std::vector<Degradation>& degradations() {
    // Built once, and safely so when several threads make the first call. Callers deal the kinds
    // out by index, so reordering them changes which sheet gets which.
    static const std::vector<Degradation> kinds = {
        {"clean-150", 150},    {"clean-200", 200},      {"clean-300", 300},  {"rotated", 200},
        {"upside-down", 200},  {"scaled-shifted", 200}, {"noise-blur", 200}, {"jpeg", 200},
        {"uneven-light", 200}, {"g4-tiff", 200},        {"1bit-pdf", 200},   {"phone", 150},
    };
    return kinds;
}

std::string writeScan(const Degradation& kind, const cv::Mat& grey, const std::filesystem::path& folder,
                      const std::string& stem, std::mt19937_64& r) {
    // Pixels per millimetre, right only if `grey` was rendered at the kind's dpi: at 200 dpi it is
    // about 7.87, so a 5 mm shift is some 39 pixels.
    const double mm = kind.dpi / 25.4;
    const std::filesystem::path base = folder / stem;
    const std::string& k = kind.name;
    if (k.rfind("clean", 0) == 0) return write(grey, base.string() + ".png");
    if (k == "rotated") return write(moved(grey, uniform(r, -3, 3), 1, 0, 0), base.string() + ".png");
    if (k == "upside-down")
        return write(moved(grey, 180 + uniform(r, -1.5, 1.5), 1, 0, 0), base.string() + ".png");
    if (k == "scaled-shifted")
        return write(moved(grey, uniform(r, -1, 1), uniform(r, 0.94, 1.05), uniform(r, -5, 5) * mm,
                           uniform(r, -5, 5) * mm),
                     base.string() + ".png");
    if (k == "noise-blur") {
        cv::Mat g;
        // A size of 0 by 0 lets OpenCV choose the kernel from sigma. The blur precedes the noise,
        // which it would otherwise smooth away.
        cv::GaussianBlur(grey, g, cv::Size(0, 0), uniform(r, 0.5, 1.3));
        noise(g, uniform(r, 5, 14), r);
        return write(g, base.string() + ".png");
    }
    if (k == "jpeg")
        return write(moved(grey, uniform(r, -1, 1), 1, 0, 0), base.string() + ".jpg",
                     {cv::IMWRITE_JPEG_QUALITY, static_cast<int>(uniform(r, 30, 90))});
    if (k == "uneven-light") {
        // A plain cv::Mat copy shares its pixels, so without the clone the caller's page would be
        // darkened.
        cv::Mat g = grey.clone();
        unevenLight(g, uniform(r, 0.55, 0.8), r() & 1);
        return write(g, base.string() + ".png");
    }
    if (k == "g4-tiff" || k == "1bit-pdf") {
        const std::string png =
            write(moved(grey, uniform(r, -1.5, 1.5), 1, 0, 0), base.string() + "-grey.png");
        const std::string tif = base.string() + ".tif";
        run("convert '" + (folder / png).string() +
            "' -dither FloydSteinberg -monochrome -density 200 -units "
            "PixelsPerInch -compress Group4 '" +
            tif + "'");
        std::filesystem::remove(folder / png);
        if (k == "g4-tiff") return std::filesystem::path(tif).filename().string();
        // Messages are thrown away, but run still checks the exit status.
        run("tiff2pdf -o '" + base.string() + ".pdf' '" + tif + "' 2>/dev/null");
        std::filesystem::remove(tif);
        return stem + ".pdf";
    }
    if (k == "phone") return write(phone(grey, r), base.string() + ".jpg", {cv::IMWRITE_JPEG_QUALITY, 80});
    throw std::runtime_error("no such degradation: " + k);
}

}  // namespace marvent::test
