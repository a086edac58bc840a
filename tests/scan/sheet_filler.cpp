/*
 * Draws a student's marks into a rendered grey page and records what each one was meant to say.
 * fillSheet maps bubble positions in millimetres to pixels through Pen, fills in the student
 * number, then rolls a kind of mark for each question and stores the matching truth. A mark is
 * first drawn as coverage in a shared mask, then laid on the page with grain, then wiped from the
 * mask. Randomness comes from the caller's generator, so the order and number of draws shape the
 * page.
 */
#include "tests/scan/sheet_filler.h"

#include <opencv2/imgproc.hpp>

#include "scan/sheet_geometry.h"

namespace marvent::test {

namespace {

struct Pen {
    cv::Mat& grey;
    double pxPerMm;
    cv::Point2d origin;
    cv::Point2d at(Point p) const { return origin + pxPerMm * cv::Point2d(p.x, p.y); }

    // Darkens the pixels of `mask` by `darkness` (0 to 1) over what is printed, as ink over paper.
    // Only within `near` (pixels) of `centre`.
    void lay(const cv::Mat& mask, double darkness, std::mt19937_64& random, cv::Point2d centre, double near) {
        // Grain is drawn for each pixel the mask covers, so a change of dpi or mark size also
        // shifts the random numbers that later marks and questions get.
        std::normal_distribution<double> grain(0, 0.06);
        const cv::Rect box = cv::Rect(static_cast<int>(centre.x - near), static_cast<int>(centre.y - near),
                                      static_cast<int>(2 * near), static_cast<int>(2 * near)) &
                             cv::Rect(0, 0, grey.cols, grey.rows);
        for (int y = box.y; y < box.y + box.height; ++y) {
            const std::uint8_t* m = mask.ptr<std::uint8_t>(y);
            std::uint8_t* g = grey.ptr<std::uint8_t>(y);
            for (int x = box.x; x < box.x + box.width; ++x)
                if (m[x]) {
                    // The clamp keeps grain from lightening the paper. Coverage then thins the
                    // edge: darkness 0.8 at coverage 51 gives 0.16, which takes a grey of 200 to
                    // about 168.
                    const double d = std::clamp(darkness + grain(random), 0.0, 1.0) * m[x] / 255.0;
                    g[x] = static_cast<std::uint8_t>(g[x] * (1 - d));
                }
        }
    }
    cv::Mat& blankMask() {
        if (mask.empty()) mask = cv::Mat::zeros(grey.size(), CV_8UC1);
        return mask;
    }
    // Must get the same centre and reach as the lay before it, and cover the whole mark: leftover
    // coverage would be printed again by a later mark that reaches it.
    void clear(cv::Point2d centre, double near) {
        const cv::Rect box = cv::Rect(static_cast<int>(centre.x - near), static_cast<int>(centre.y - near),
                                      static_cast<int>(2 * near), static_cast<int>(2 * near)) &
                             cv::Rect(0, 0, grey.cols, grey.rows);
        mask(box).setTo(0);
    }
    cv::Mat mask = cv::Mat();
    void disc(Point c, double radiusMm, double darkness, std::mt19937_64& random) {
        std::uniform_real_distribution<double> off(-0.3, 0.3);
        cv::Mat& m = blankMask();
        const cv::Point2d p = at({c.x + off(random), c.y + off(random)});
        // The shift of 4 makes OpenCV read centre and radius in sixteenths of a pixel, so 100.5 is
        // passed as 1608.
        cv::circle(m, cv::Point(static_cast<int>(p.x * 16), static_cast<int>(p.y * 16)),
                   static_cast<int>(radiusMm * pxPerMm * 16), 255, cv::FILLED, cv::LINE_AA, 4);
        lay(m, darkness, random, p, 3 * pxPerMm);
        clear(p, 3 * pxPerMm);
    }
    void stroke(const std::vector<Point>& line, double widthMm, double darkness, std::mt19937_64& random) {
        cv::Mat& m = blankMask();
        std::vector<cv::Point> pts;
        for (const Point& p : line) {
            const cv::Point2d q = at(p);
            pts.emplace_back(static_cast<int>(q.x * 16), static_cast<int>(q.y * 16));
        }
        // Points are in sixteenths of a pixel, but thickness is in whole pixels: 0.6 mm at 300 dpi
        // is 7.09, cut to 7.
        cv::polylines(m, pts, false, 255, std::max(1, static_cast<int>(widthMm * pxPerMm)), cv::LINE_AA, 4);
        // For two points this is the second one, not the middle, so the 4 mm reach must span the
        // whole stroke: an arm of the cross starts 3 mm away on each axis.
        const cv::Point2d mid = at(line[line.size() / 2]);
        lay(m, darkness, random, mid, 4 * pxPerMm);
        clear(mid, 4 * pxPerMm);
    }
};

}  // namespace

std::string expectedAnswer(const QuestionTruth& t) {
    if (t.kind == QuestionTruth::Two) return "MULTI";
    return t.choice < 0 ? "" : std::string(1, static_cast<char>('A' + t.choice));
}

PageTruth fillSheet(cv::Mat& grey, double dpi, double widthPt, double heightPt,
                    const std::vector<int>& choices, int digits, const std::string& student,
                    std::mt19937_64& random) {
    const Point o = frameOrigin(widthPt, heightPt);
    // The origin is converted from points and the scale from millimetres: at 300 dpi, 36 points
    // are 150 pixels and 1 mm is about 11.8.
    Pen pen{grey, dpi / 25.4, {o.x / 72 * dpi, o.y / 72 * dpi}};
    std::uniform_real_distribution<double> u(0, 1);
    auto range = [&](double a, double b) { return a + (b - a) * u(random); };
    PageTruth truth;
    truth.student = student;
    // Stops at the shorter of `digits` and the string. Each character used must be a decimal
    // digit, as its value picks the bubble.
    for (int c = 0; c < digits && c < static_cast<int>(student.size()); ++c)
        pen.disc(digitBubble(c, student[static_cast<std::size_t>(c)] - '0'), range(1.6, 2.0),
                 range(0.8, 0.95), random);

    for (std::size_t q = 0; q < choices.size(); ++q) {
        const int index = static_cast<int>(q), n = choices[q];
        QuestionTruth t;
        const double roll = u(random);
        // The limits are cumulative: 0.88 fails 0.87 but passes 0.90, giving Tick. A kind's share
        // is the gap between limits, 0.5% for LightPencil.
        t.kind = roll < 0.10    ? QuestionTruth::Blank
                 : roll < 0.48  ? QuestionTruth::Ink
                 : roll < 0.865 ? QuestionTruth::Pencil
                 : roll < 0.87  ? QuestionTruth::LightPencil
                 : roll < 0.90  ? QuestionTruth::Tick
                 : roll < 0.93  ? QuestionTruth::Cross
                 : roll < 0.96  ? QuestionTruth::Erasure
                 : roll < 0.99  ? QuestionTruth::Stray
                                : QuestionTruth::Two;
        // A blank keeps -1 and takes no draw; otherwise n is the divisor and must be above zero.
        if (t.kind != QuestionTruth::Blank) t.choice = static_cast<int>(random() % static_cast<unsigned>(n));
        const Point c = t.choice >= 0 ? bubbleCentre(index, t.choice) : bubbleCentre(index, 0);
        switch (t.kind) {
            case QuestionTruth::Blank: break;
            case QuestionTruth::Ink: pen.disc(c, range(1.6, 2.1), range(0.8, 0.95), random); break;
            case QuestionTruth::Pencil: pen.disc(c, range(1.6, 2.1), range(0.4, 0.6), random); break;
            case QuestionTruth::LightPencil: pen.disc(c, range(1.6, 2.0), range(0.2, 0.3), random); break;
            case QuestionTruth::Tick:
                pen.stroke({{c.x - 1.4, c.y}, {c.x - 0.3, c.y + 1.3}, {c.x + 1.6, c.y - 1.5}}, 0.6,
                           range(0.7, 0.9), random);
                break;
            case QuestionTruth::Cross:
                pen.stroke({{c.x - 1.5, c.y - 1.5}, {c.x + 1.5, c.y + 1.5}}, 0.6, range(0.7, 0.9), random);
                pen.stroke({{c.x - 1.5, c.y + 1.5}, {c.x + 1.5, c.y - 1.5}}, 0.6, range(0.7, 0.9), random);
                break;
            case QuestionTruth::Erasure: {
                // The next bubble, wrapping round: choice 3 of 4 gives 0. Only with n of 2 or more
                // does it differ from the new mark's bubble.
                const int old = (t.choice + 1) % n;
                pen.disc(bubbleCentre(index, old), range(1.5, 1.9), range(0.08, 0.15), random);
                pen.disc(c, range(1.6, 2.1), range(0.4, 0.9), random);
                break;
            }
            case QuestionTruth::Stray: {
                pen.disc(c, range(1.6, 2.1), range(0.4, 0.9), random);
                // A stroke beside the row, touching no bubble's middle.
                const Point e = bubbleCentre(index, n - 1);
                pen.stroke({{e.x + 3.0, e.y - 1.0}, {e.x + 4.5, e.y + 1.5}}, 0.4, range(0.5, 0.9), random);
                break;
            }
            case QuestionTruth::Two: {
                pen.disc(c, range(1.6, 2.1), range(0.5, 0.9), random);
                pen.disc(bubbleCentre(index, (t.choice + 1) % n), range(1.6, 2.1), range(0.5, 0.9), random);
                break;
            }
        }
        // Blanks are stored too, which keeps the truth in step with `choices`.
        truth.questions.push_back(t);
    }
    return truth;
}

}  // namespace marvent::test
