#include "scan/page_reader.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>
#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "scan/sheet_geometry.h"

namespace marvent {

namespace {

cv::Point2d apply(const cv::Matx33d& h, Point p) {
    const cv::Vec3d v = h * cv::Vec3d(p.x, p.y, 1);
    return {v[0] / v[2], v[1] / v[2]};
}

// Pixels per millimetre about frame point `p`.
double scaleAt(const cv::Matx33d& h, Point p) {
    const cv::Point2d a = apply(h, p), b = apply(h, {p.x + 1, p.y}), c = apply(h, {p.x, p.y + 1});
    return (cv::norm(b - a) + cv::norm(c - a)) / 2;
}

struct Code {
    SheetId id;
    std::vector<cv::Point2d> corners;  // top left, top right, bottom right, bottom left of the symbol
};

// The sheet's codes in `image`, scaled by `factor` from the page, their corners offset by `at`.
std::optional<Code> decode(const cv::Mat& image, double factor, cv::Point2d at, bool& foreign) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(image.data, image.cols, image.rows, ZXing::ImageFormat::Lum,
                                static_cast<int>(image.step));
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid()) continue;
        auto id = parseSheetPayload(r.text());
        if (!id) {
            foreign = true;
            continue;
        }
        Code code{*id, {}};
        const auto& p = r.position();
        for (const auto& corner : {p.topLeft(), p.topRight(), p.bottomRight(), p.bottomLeft()})
            code.corners.emplace_back(at.x + (corner.x + 0.5) / factor - 0.5,
                                      at.y + (corner.y + 0.5) / factor - 0.5);
        return code;
    }
    return std::nullopt;
}

// The sheet's QR code: looked for at half size (quick), its corners then taken again at full size about
// where it was found; else looked for at full size.
std::optional<Code> findCode(const cv::Mat& grey, std::string& why) {
    bool foreign = false;
    cv::Mat half;
    cv::resize(grey, half, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
    auto code = decode(half, 0.5, {0, 0}, foreign);
    if (code) {
        const cv::Rect box =
            cv::boundingRect(std::vector<cv::Point2f>(code->corners.begin(), code->corners.end()));
        const int grow = std::max(box.width, box.height) / 3;
        const cv::Rect around =
            cv::Rect(box.x - grow, box.y - grow, box.width + 2 * grow, box.height + 2 * grow) &
            cv::Rect(0, 0, grey.cols, grey.rows);
        bool ignored = false;
        auto sharp = decode(grey(around).clone(), 1.0,
                            {static_cast<double>(around.x), static_cast<double>(around.y)}, ignored);
        if (sharp && sharp->id == code->id) return sharp;
        return code;
    }
    if ((code = decode(grey, 1.0, {0, 0}, foreign))) return code;
    why = foreign ? "its QR code is no answer sheet's" : "no QR code found";
    return std::nullopt;
}

// The centre of the solid square mark nearest `expected` within `radius` pixels: the dark parts of the
// window (Otsu's cut), the part of about the mark's area, square and solid, closest to where it should be.
std::optional<cv::Point2d> findMark(const cv::Mat& grey, cv::Point2d expected, double radius,
                                    double pxPerMm) {
    const cv::Rect window =
        cv::Rect(cv::Point(static_cast<int>(expected.x - radius), static_cast<int>(expected.y - radius)),
                 cv::Size(static_cast<int>(2 * radius), static_cast<int>(2 * radius))) &
        cv::Rect(0, 0, grey.cols, grey.rows);
    if (window.width < 4 || window.height < 4) return std::nullopt;
    cv::Mat dark, labels, stats, centroids;
    cv::threshold(grey(window), dark, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    const int n = cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8, CV_32S);
    const double area = kMarkSize * kMarkSize * pxPerMm * pxPerMm;
    std::optional<cv::Point2d> best;
    double bestDistance = 0;
    for (int i = 1; i < n; ++i) {
        const double a = stats.at<int>(i, cv::CC_STAT_AREA);
        const double w = stats.at<int>(i, cv::CC_STAT_WIDTH), h = stats.at<int>(i, cv::CC_STAT_HEIGHT);
        if (a < 0.45 * area || a > 2.2 * area) continue;
        if (w > 1.7 * h || h > 1.7 * w) continue;
        if (a < 0.6 * w * h) continue;  // solid, not a ring or a stroke
        const cv::Point2d c(window.x + centroids.at<double>(i, 0), window.y + centroids.at<double>(i, 1));
        const double distance = cv::norm(c - expected);
        if (!best || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

// The mean grey in a disc.
double discMean(const cv::Mat& grey, cv::Point2d c, double r) {
    const int x0 = std::max(0, static_cast<int>(std::floor(c.x - r))),
              x1 = std::min(grey.cols - 1, static_cast<int>(std::ceil(c.x + r)));
    const int y0 = std::max(0, static_cast<int>(std::floor(c.y - r))),
              y1 = std::min(grey.rows - 1, static_cast<int>(std::ceil(c.y + r)));
    double sum = 0;
    int count = 0;
    const double r2 = r * r;
    for (int y = y0; y <= y1; ++y) {
        const std::uint8_t* row = grey.ptr<std::uint8_t>(y);
        const double dy = y - c.y;
        for (int x = x0; x <= x1; ++x) {
            const double dx = x - c.x;
            if (dx * dx + dy * dy <= r2) {
                sum += row[x];
                ++count;
            }
        }
    }
    return count ? sum / count : 255;
}

double pixel(const cv::Mat& grey, double x, double y) {
    const int ix = std::clamp(static_cast<int>(std::lround(x)), 0, grey.cols - 1);
    const int iy = std::clamp(static_cast<int>(std::lround(y)), 0, grey.rows - 1);
    return grey.at<std::uint8_t>(iy, ix);
}

constexpr int kRingPoints = 24;

// The printed ring's contrast with the paper just outside it, for a bubble centred at `c`.
double ringContrast(const cv::Mat& grey, cv::Point2d c, double ring, double outside) {
    double in = 0, out = 0;
    for (int k = 0; k < kRingPoints; ++k) {
        const double a = k * (2 * CV_PI / kRingPoints), cx = std::cos(a), sy = std::sin(a);
        in += pixel(grey, c.x + ring * cx, c.y + ring * sy);
        out += pixel(grey, c.x + outside * cx, c.y + outside * sy);
    }
    return (out - in) / kRingPoints;
}

// The paper about a bubble: the median of the grey just outside its ring, lighter than a stray mark.
double paperAround(const cv::Mat& grey, cv::Point2d c, double r) {
    double v[kRingPoints];
    for (int k = 0; k < kRingPoints; ++k) {
        const double a = k * (2 * CV_PI / kRingPoints);
        v[k] = pixel(grey, c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    std::nth_element(v, v + kRingPoints * 3 / 4, v + kRingPoints);
    return v[kRingPoints * 3 / 4];
}

// The bubbles of one row (a question, or a digit of the student number), their centres found by
// searching a little about where the fit puts them for the printed rings, then their darkness.
std::vector<double> readRow(const cv::Mat& grey, const cv::Matx33d& h, const std::vector<Point>& centres,
                            double black) {
    std::vector<cv::Point2d> at;
    for (const Point& p : centres) at.push_back(apply(h, p));
    const double s = scaleAt(h, centres.front());
    const double ring = kBubbleRadius * s, outside = (kBubbleRadius + 0.6) * s;
    const int reach = std::max(1, static_cast<int>(std::lround(0.5 * s)));
    int bestX = 0, bestY = 0;
    double best = -1e9;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            double sum = 0;
            for (const cv::Point2d& c : at) sum += ringContrast(grey, {c.x + dx, c.y + dy}, ring, outside);
            // Ties go to the place the fit gave.
            sum -= 1e-3 * (dx * dx + dy * dy);
            if (sum > best) {
                best = sum;
                bestX = dx;
                bestY = dy;
            }
        }
    std::vector<double> darkness;
    for (const cv::Point2d& c0 : at) {
        const cv::Point2d c(c0.x + bestX, c0.y + bestY);
        const double paper = paperAround(grey, c, (kBubbleRadius + 0.7) * s);
        const double inner = discMean(grey, c, 0.7 * kBubbleRadius * s);
        const double span = std::max(paper - black, 24.0);
        darkness.push_back(std::clamp((paper - inner) / span, 0.0, 1.5));
    }
    return darkness;
}

}  // namespace

PageReading readPage(const cv::Mat& grey, const PageLayout& layout) {
    PageReading page;
    auto code = findCode(grey, page.refused);
    if (!code) return page;
    page.id = code->id;
    auto choices = layout(page.id, page.refused);
    if (!choices) return page;

    // Where the code puts the marks: an affine fit to its corners (its perspective is too short to trust
    // over the page), so the search is wide.
    std::vector<cv::Point2f> from, to;
    for (const Point& p : qrCorners()) from.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    for (const cv::Point2d& p : code->corners)
        to.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    const cv::Mat affine = cv::estimateAffine2D(from, to);
    if (affine.empty()) {
        page.refused = "its QR code's corners make no page";
        return page;
    }
    cv::Matx33d rough = cv::Matx33d::eye();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) rough(r, c) = affine.at<double>(r, c);
    const double s0 = scaleAt(rough, {kQrLeft, kQrTop});

    std::vector<cv::Point2f> frame, image;
    const char* names[] = {"top left", "top right", "bottom right", "bottom left"};
    int k = 0;
    for (const Point& m : markCentres()) {
        auto found = findMark(grey, apply(rough, m), 30 * s0, s0);
        if (!found) {
            page.refused = std::string("its ") + names[k] + " corner mark was not found";
            return page;
        }
        frame.emplace_back(static_cast<float>(m.x), static_cast<float>(m.y));
        image.emplace_back(static_cast<float>(found->x), static_cast<float>(found->y));
        ++k;
    }
    const cv::Mat h = cv::getPerspectiveTransform(frame, image);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) page.frameToImage(r, c) = h.at<double>(r, c);
    const cv::Matx33d& fit = page.frameToImage;

    // The code's corners where the marks put them.
    const std::vector<Point> corners = qrCorners();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const double miss = cv::norm(apply(fit, corners[i]) - code->corners[i]) / scaleAt(fit, corners[i]);
        page.misfit = std::max(page.misfit, miss);
    }
    if (page.misfit > 1.0) {
        char text[96];
        std::snprintf(text, sizeof text, "its corner marks and QR code disagree by %.1f mm", page.misfit);
        page.refused = text;
        return page;
    }

    double black = 0;
    for (const Point& m : markCentres())
        black += discMean(grey, apply(fit, m), 0.3 * kMarkSize * scaleAt(fit, m));
    black /= 4;

    for (int c = 0; c < page.id.digits; ++c) {
        std::vector<Point> centres;
        for (int d = 0; d < 10; ++d) centres.push_back(digitBubble(c, d));
        page.digits.push_back(readRow(grey, fit, centres, black));
    }
    for (std::size_t q = 0; q < choices->size(); ++q) {
        std::vector<Point> centres;
        for (int c = 0; c < (*choices)[q]; ++c) centres.push_back(bubbleCentre(static_cast<int>(q), c));
        page.questions.push_back(readRow(grey, fit, centres, black));
    }
    return page;
}

}  // namespace marvent
