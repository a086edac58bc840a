/*
 * Draws the review of a batch as a PDF held in memory: a block per flagged row, then a line per
 * refused page, or one closing line when there is neither. Blocks run down the page from the
 * cursor y, and the room lambda starts a new page when the next block would pass the bottom
 * margin. The crops are reached through the pointers in SheetRow::review, which joinSheets takes
 * from the page results, so those results must still be alive and unmoved here.
 */
#include "scanwork/review_pdf.h"

#include <algorithm>

#include "commands/diagnostics.h"

namespace marvent {

namespace {

// Points per millimetre, from 72 points and 25.4 mm to the inch: the 20 mm margin comes to about
// 56.7 points.
constexpr double kMm = 72.0 / 25.4;

void line(cairo_t* cr, double x, double y, double size, const std::string& text) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// `grey` drawn `width` points wide with its top left corner at (x, y); its height in points.
double image(cairo_t* cr, const cv::Mat& grey, double x, double y, double width) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, grey.cols, grey.rows);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int r = 0; r < grey.rows; ++r) {
        auto* out = reinterpret_cast<std::uint32_t*>(data + r * stride);
        const std::uint8_t* in = grey.ptr<std::uint8_t>(r);
        // An RGB24 pixel takes 32 bits, and the multiplication copies the grey byte into red,
        // green and blue: 0x80 becomes 0x808080.
        for (int c = 0; c < grey.cols; ++c) out[c] = 0x010101u * in[c];
    }
    cairo_surface_mark_dirty(s);
    const double scale = width / grey.cols;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
    return grey.rows * scale;
}

}  // namespace

bool reviewPdf(const PdfInfo& info, const std::vector<SheetRow>& rows, const std::vector<PageResult>& pages,
               std::string& bytes, std::string& error) {
    auto doc = PdfDocument::create(info, error);
    if (!doc) return false;
    const double left = 20 * kMm, bottom = info.paper.height - 20 * kMm;
    double y = bottom;
    auto room = [&](double needed) {
        // y starts at the bottom margin, so the first call begins the first page whatever height
        // it asks for.
        if (y + needed <= bottom) return;
        if (doc->pages() > 0 || y != bottom) doc->endPage();
        doc->beginPage();
        cairo_set_source_rgb(doc->context(), 0, 0, 0);
        y = 20 * kMm;
        line(doc->context(), left, y, 14, "Scanned answers to review");
        y += 10 * kMm;
    };
    bool any = false;
    for (const SheetRow& r : rows)
        for (const Flagged* f : r.review) {
            const double width = f->item == "student" ? 50 * kMm : 110 * kMm;
            const double height = width * f->crop.rows / std::max(1, f->crop.cols);
            // A crop 1100 by 100 pixels drawn 110 mm wide is 10 mm high: 30 mm must be free, and y
            // then moves on by 26 mm. The image ends 21.5 mm below the old y, which leaves 4.5 mm
            // before the next block's baseline.
            room(height + 20 * kMm);
            any = true;
            cairo_t* cr = doc->context();
            const std::string who = "sheet " + std::to_string(r.serial) + ", version " +
                                    std::to_string(r.version) + ", student " +
                                    (r.student.empty() ? "(none)" : r.student) + " - " + r.file + " page " +
                                    std::to_string(r.page);
            line(cr, left, y, 9, printable(who));
            line(cr, left, y + 5 * kMm, 10,
                 (f->item == "student" ? std::string("student number") : "question " + f->item.substr(1)) +
                     ": " + f->kind + ", " + f->reason);
            if (!f->measure.empty()) line(cr, left, y + 9.5 * kMm, 8, "darkness: " + f->measure);
            image(cr, f->crop, left, y + 11.5 * kMm, width);
            y += height + 16 * kMm;
        }
    for (const PageResult& p : pages) {
        if (p.refused.empty()) continue;
        room(8 * kMm);
        any = true;
        line(doc->context(), left, y, 10,
             "not read: " + printable(p.file) + (p.page ? " page " + std::to_string(p.page) : "") + ": " +
                 p.refused);
        y += 7 * kMm;
    }
    // With nothing drawn no page has been begun yet; this call begins one, so endPage below has a
    // page to close.
    if (!any) {
        room(8 * kMm);
        line(doc->context(), left, y, 10, "Nothing to review: every question was read.");
    }
    doc->endPage();
    return doc->finish(bytes, error);
}

}  // namespace marvent
