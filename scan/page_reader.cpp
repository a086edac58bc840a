#include "scan/page_reader.h"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// The centre of the solid square part of `dark` (a window at `origin` of the page) nearest `expected`: of
// about the mark's area `area`, a quadrilateral of like sides, dark throughout.
std::optional<cv::Point2d> squareNearest(const cv::Mat& dark, cv::Point origin, cv::Point2d expected,
                                         double area) {
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(dark, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::optional<cv::Point2d> best;
    double bestDistance = 0;
    for (const auto& contour : contours) {
        const double a = cv::contourArea(contour);
        if (a < 0.35 * area || a > 3.0 * area) continue;
        const cv::RotatedRect box = cv::minAreaRect(contour);
        const double w = box.size.width, h = box.size.height;
        if (w > 1.5 * h || h > 1.5 * w || a < 0.7 * w * h) continue;
        // Four corners: a square seen at an angle stays a quadrilateral; a filled bubble does not.
        std::vector<cv::Point> corners;
        cv::approxPolyDP(contour, corners, 0.03 * cv::arcLength(contour, true), true);
        if (corners.size() != 4 || !cv::isContourConvex(corners)) continue;
        // Solid: dark throughout, not a ring about a light middle (the code's finder patterns).
        if (cv::countNonZero(dark(cv::boundingRect(contour))) < 0.9 * a) continue;
        const cv::Moments m = cv::moments(contour);
        const cv::Point2d c(origin.x + m.m10 / m.m00, origin.y + m.m01 / m.m00);
        const double distance = cv::norm(c - expected);
        if (!best || distance < bestDistance) {
            best = c;
            bestDistance = distance;
        }
    }
    return best;
}

// The centre of the corner mark nearest `expected` within `radius` pixels: the window's dark parts by
// Otsu's cut, or where a shadow's edge crosses the window, by the grey about each pixel.
std::optional<cv::Point2d> findMark(const cv::Mat& grey, cv::Point2d expected, double radius,
                                    double pxPerMm) {
    const cv::Rect window =
        cv::Rect(cv::Point(static_cast<int>(expected.x - radius), static_cast<int>(expected.y - radius)),
                 cv::Size(static_cast<int>(2 * radius), static_cast<int>(2 * radius))) &
        cv::Rect(0, 0, grey.cols, grey.rows);
    if (window.width < 4 || window.height < 4) return std::nullopt;
    const double area = kMarkSize * kMarkSize * pxPerMm * pxPerMm;
    cv::Mat dark;
    cv::threshold(grey(window), dark, 0, 255, cv::THRESH_BINARY_INV | cv::THRESH_OTSU);
    if (auto found = squareNearest(dark, window.tl(), expected, area)) return found;
    const int block = 2 * static_cast<int>(1.5 * kMarkSize * pxPerMm) + 1;
    cv::adaptiveThreshold(grey(window), dark, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, block,
                          20);
    return squareNearest(dark, window.tl(), expected, area);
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

constexpr int kRingPoints = 24;

// The points of a circle of radius `r` about the origin, in whole pixels.
std::vector<cv::Point> circlePoints(double r) {
    std::vector<cv::Point> points;
    for (int k = 0; k < kRingPoints; ++k) {
        const double a = k * (2 * CV_PI / kRingPoints);
        points.emplace_back(static_cast<int>(std::lround(r * std::cos(a))),
                            static_cast<int>(std::lround(r * std::sin(a))));
    }
    return points;
}

// The grey at `c` + `p`, the page's edge repeated outside it.
inline int at(const cv::Mat& grey, cv::Point c) {
    return grey.at<std::uint8_t>(std::clamp(c.y, 0, grey.rows - 1), std::clamp(c.x, 0, grey.cols - 1));
}

// The printed ring's contrast with the paper just outside it, for a bubble centred at `c`.
int ringContrast(const cv::Mat& grey, cv::Point c, const std::vector<cv::Point>& ring,
                 const std::vector<cv::Point>& outside) {
    int in = 0, out = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        in += at(grey, c + ring[k]);
        out += at(grey, c + outside[k]);
    }
    return out - in;
}

// The paper about a bubble: a light quartile of the grey just outside its ring, lighter than a stray
// mark or a neighbour's.
double paperAround(const cv::Mat& grey, cv::Point c, const std::vector<cv::Point>& around) {
    int v[kRingPoints];
    for (int k = 0; k < kRingPoints; ++k) v[k] = at(grey, c + around[static_cast<std::size_t>(k)]);
    std::nth_element(v, v + kRingPoints * 3 / 4, v + kRingPoints);
    return v[kRingPoints * 3 / 4];
}

// The bubbles of one row (a question, or a digit of the student number), their centres found by
// searching a little about where the fit puts them for the printed rings, then their darkness.
std::vector<double> readRow(const cv::Mat& grey, const cv::Matx33d& h, const std::vector<Point>& centres,
                            double black) {
    std::vector<cv::Point2d> exact;
    std::vector<cv::Point> at0;
    for (const Point& p : centres) {
        exact.push_back(apply(h, p));
        at0.emplace_back(static_cast<int>(std::lround(exact.back().x)),
                         static_cast<int>(std::lround(exact.back().y)));
    }
    const double s = scaleAt(h, centres.front());
    const std::vector<cv::Point> ring = circlePoints(kBubbleRadius * s),
                                 outside = circlePoints((kBubbleRadius + 0.6) * s),
                                 around = circlePoints((kBubbleRadius + 0.7) * s);
    const int reach = std::max(1, static_cast<int>(std::lround(0.5 * s)));
    auto contrast = [&](int dx, int dy) {
        int sum = 0;
        for (const cv::Point& c : at0) sum += ringContrast(grey, c + cv::Point(dx, dy), ring, outside);
        return sum;
    };
    // Every second place first, then the places about the best; ties go to the place the fit gave.
    int bestX = 0, bestY = 0;
    long best = std::numeric_limits<long>::min();
    auto consider = [&](int dx, int dy) {
        const long score = 1000L * contrast(dx, dy) - (dx * dx + dy * dy);
        if (score > best) best = score, bestX = dx, bestY = dy;
    };
    for (int dy = -reach; dy <= reach; dy += 2)
        for (int dx = -reach; dx <= reach; dx += 2) consider(dx, dy);
    const int cx = bestX, cy = bestY;
    for (int dy = cy - 1; dy <= cy + 1; ++dy)
        for (int dx = cx - 1; dx <= cx + 1; ++dx)
            if (dx != cx || dy != cy) consider(dx, dy);

    std::vector<double> darkness;
    for (std::size_t i = 0; i < exact.size(); ++i) {
        const cv::Point2d c(exact[i].x + bestX, exact[i].y + bestY);
        const double paper = paperAround(grey, at0[i] + cv::Point(bestX, bestY), around);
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

    // The marks nearest the code first; each one found joins the code's corners in the fit that predicts
    // the next, so that a page seen at an angle is followed to its far corners.
    std::vector<cv::Point2f> frame(4), image(4);
    std::vector<cv::Point2f> known = from, seen = to;
    const char* names[] = {"top left", "top right", "bottom right", "bottom left"};
    const std::vector<Point> marks = markCentres();
    for (int k : {1, 0, 2, 3}) {
        cv::Matx33d predict = rough;
        if (known.size() >= 5) {
            const cv::Mat fitSoFar = cv::findHomography(known, seen, 0);
            if (!fitSoFar.empty())
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c) predict(r, c) = fitSoFar.at<double>(r, c);
        }
        const Point& m = marks[static_cast<std::size_t>(k)];
        auto found = findMark(grey, apply(predict, m), 40 * s0, s0);
        if (!found) {
            page.refused = std::string("its ") + names[k] + " corner mark was not found";
            return page;
        }
        frame[static_cast<std::size_t>(k)] = cv::Point2f(static_cast<float>(m.x), static_cast<float>(m.y));
        image[static_cast<std::size_t>(k)] =
            cv::Point2f(static_cast<float>(found->x), static_cast<float>(found->y));
        known.push_back(frame[static_cast<std::size_t>(k)]);
        seen.push_back(image[static_cast<std::size_t>(k)]);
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
