/*
 * Draws one answer sheet page with cairo, at the places sheet_geometry gives. drawSheetPage() sets
 * the frame's origin once in a Place, which turns millimetres into points for the helpers, then
 * draws marks, QR code, heading, student number and question rows. The helpers share the cairo
 * context and its state: text and squares come out in whatever colour is set, so a helper that
 * changes the colour has to put black back.
 */
#include "scan/sheet_pdf.h"

#include <qrencode.h>

#include <memory>

#include "quiz/answer_letter.h"
#include "scan/sheet_geometry.h"

namespace marvent {

namespace {

// Millimetres of the frame as points of the page.
struct Place {
    Point origin;
    // x() and y() are for positions and add the origin; len() is for sizes and must not.
    double x(double mm) const { return origin.x + mm * kPointsPerMm; }
    double y(double mm) const { return origin.y + mm * kPointsPerMm; }
    double len(double mm) const { return mm * kPointsPerMm; }
};

enum class Align { Left, Centre, Right };

// `text` with its size `size` mm, its box's centre line at `y`: the box as text extractors give it, from
// the font's ascent to its descent, so that a bubble's letter is centred on the bubble.
void text(cairo_t* cr, const Place& at, double x, double y, double size, const std::string& text,
          Align align) {
    cairo_set_font_size(cr, at.len(size));
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double left = at.x(x);
    if (align == Align::Centre) left -= ext.x_advance / 2;
    if (align == Align::Right) left -= ext.x_advance;
    // cairo places text by its baseline. With an ascent of 8 and a descent of 2 the baseline goes
    // 3 below `y`, and the box reaches 5 above and 5 below it.
    cairo_move_to(cr, left, at.y(y) + (font.ascent - font.descent) / 2);
    cairo_show_text(cr, text.c_str());
}

void square(cairo_t* cr, const Place& at, Point c, double side) {
    cairo_rectangle(cr, at.x(c.x - side / 2), at.y(c.y - side / 2), at.len(side), at.len(side));
    cairo_fill(cr);
}

void bubble(cairo_t* cr, const Place& at, Point c, const std::string& label) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, at.len(0.25));
    // Text drawn earlier leaves a current point, and without a new sub-path cairo_arc would draw a
    // line from there to the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, at.x(c.x), at.y(c.y), at.len(kBubbleRadius), 0, 6.283185307179586);
    cairo_stroke(cr);
    // The letter light, so that it adds little to a bubble's darkness.
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    text(cr, at, c.x, c.y, 2.3, label, Align::Centre);
    // Back to black for what is drawn next, since neither text() nor the outlines of the digit
    // boxes set a colour.
    cairo_set_source_rgb(cr, 0, 0, 0);
}

bool qrCode(cairo_t* cr, const Place& at, const std::string& payload, std::string& error) {
    // Version 0 lets the library take the smallest symbol that holds the payload. The last
    // argument keeps the case of letters, which the parser needs for the lower-case hash digits.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(payload.c_str(), 0, QR_ECLEVEL_Q, QR_MODE_8, 1), QRcode_free);
    if (!code) {
        error = "the QR code could not be made";
        return false;
    }
    const int n = code->width;
    // The symbol is 24 mm wide whatever its module count, so a longer payload means smaller
    // modules: 33 across gives about 0.73 mm each.
    const double module = kQrSize / n;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            if (code->data[r * n + c] & 1)
                cairo_rectangle(cr, at.x(kQrLeft + c * module), at.y(kQrTop + r * module), at.len(module),
                                at.len(module));
    cairo_fill(cr);
    return true;
}

}  // namespace

bool drawSheetPage(PdfDocument& document, const SheetPage& page, std::string& error) {
    document.beginPage();
    cairo_t* cr = document.context();
    const Place at{frameOrigin(document.paper().width, document.paper().height)};
    const SheetId& id = page.id;
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const Point& m : markCentres()) square(cr, at, m, kMarkSize);
    if (!qrCode(cr, at, sheetPayload(id), error)) {
        // The page has been begun, so it is ended on this way out too.
        document.endPage();
        return false;
    }

    // Beside the code, what it holds.
    const double tx = kQrLeft - 3;
    text(cr, at, tx, 9, 2.6, "test " + id.test, Align::Right);
    text(cr, at, tx, 13, 2.6, "version " + std::to_string(id.version), Align::Right);
    // Serial 0 stands for a sheet without a number of its own, so the words replace the number.
    text(cr, at, tx, 17, 2.6, id.serial ? "sheet " + std::to_string(id.serial) : "sheet to copy",
         Align::Right);
    text(cr, at, tx, 21, 2.6, "page " + std::to_string(id.page) + " of " + std::to_string(id.pages),
         Align::Right);
    text(cr, at, tx, 25, 2.6, std::to_string(id.questions) + " questions", Align::Right);

    if (!page.subject.empty()) text(cr, at, 4, 6, 4.2, page.subject, Align::Left);
    text(cr, at, 4, 12.5, 3.6, id.version ? "Version " + std::to_string(id.version) : "Answer sheet",
         Align::Left);
    text(cr, at, 4, 22, 3.2, "Name", Align::Left);
    cairo_set_line_width(cr, at.len(0.3));
    cairo_move_to(cr, at.x(16), at.y(23.5));
    cairo_line_to(cr, at.x(100), at.y(23.5));
    cairo_stroke(cr);

    text(cr, at, 4, 31, 3, "Student number", Align::Left);
    for (int c = 0; c < id.digits; ++c) {
        const Box b = digitBox(c);
        cairo_set_line_width(cr, at.len(0.25));
        cairo_rectangle(cr, at.x(b.left), at.y(b.top), at.len(b.width), at.len(b.height));
        cairo_stroke(cr);
        for (int d = 0; d < 10; ++d) bubble(cr, at, digitBubble(c, d), std::to_string(d));
    }
    // Takes the column just past the last digit, so the advice moves right as the number gets
    // longer: 52 mm for six digits, 76 mm for ten.
    const double note = digitBubble(id.digits, 0).x + 6;
    const char* advice[] = {"Fill one bubble per question, wholly,",
                            "with a dark pencil or a pen.",
                            "Erase cleanly to change an answer.",
                            "Write your number in the boxes",
                            "and fill its digits below them.",
                            "Keep the black corner squares",
                            "and the code free of marks."};
    for (int i = 0; i < 7; ++i) text(cr, at, note, 48 + 5 * i, 3, advice[i], Align::Left);

    const int first = firstQuestionOnPage(id.page);
    // The rows follow `choices`, not id.questions, so the caller must give just this page's
    // questions, at most 112. Index 112 would start a fifth column at x = 193, outside the 180 mm
    // frame.
    for (std::size_t i = 0; i < page.choices.size(); ++i) {
        const int index = static_cast<int>(i);
        const Point end = questionNumberEnd(index);
        // Numbers go on from the page before: the first row of page 2 is 113, though its index and
        // place are those of row 0.
        text(cr, at, end.x, end.y, 3, std::to_string(first + index), Align::Right);
        for (int c = 0; c < page.choices[i]; ++c)
            bubble(cr, at, bubbleCentre(index, c), std::string(1, letterOf(c)));
    }
    document.endPage();
    return true;
}

}  // namespace marvent
