/*
 * Sets code page 437 text as glyphs on a fixed grid in a cairo PDF surface whose output gathers in
 * a string. PdfFont measures the face at size 1, has the grid worked out from that, and keeps a
 * glyph index for each byte; PdfDocument places those glyphs directly, with no further lookup in
 * the font. Pages are drawn between beginPage and endPage. finish comes after the last of them,
 * since it destroys the drawing context, lets cairo write the rest and hands the bytes over.
 */
#include "pdf/pdf_document.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <chrono>

#include "codepage/cp437.h"
#include "pdf/mono_font.h"

namespace marvent {

namespace {

constexpr const char* kCreator = "MARVENT";

// `closure` is the document's bytes_, to which the surface keeps a pointer: the document must not
// move while the surface lives.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The font at size 1, unhinted, so that its metrics are the design's.
cairo_scaled_font_t* scaledFont(cairo_font_face_t* face, double size) {
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    return font;
}

std::string utf8Of(std::uint8_t code) {
    // Code 0 is a blank on paper as on the screen.
    return std::string(cp437Utf8(code));
}

}  // namespace

std::shared_ptr<const PdfFont> PdfFont::open(const PaperSize& paper, std::string& error) {
    cairo_font_face_t* face = openMonoFont(error);
    return face ? make(paper, face, error) : nullptr;
}

// The font of `face`, which it takes.
std::shared_ptr<const PdfFont> PdfFont::make(const PaperSize& paper, cairo_font_face_t* face,
                                             std::string& error) {
    std::shared_ptr<PdfFont> font(new PdfFont());
    font->paper_ = paper;
    // At size 1 the advance and the height are fractions of the font size, which is what the grid
    // needs to choose the real size; the font is then made again at that size.
    cairo_scaled_font_t* unit = scaledFont(face, 1);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(unit, &extents);
    cairo_scaled_font_destroy(unit);
    font->grid_ = textGrid(paper, extents.max_x_advance, extents.ascent + extents.descent, extents.ascent);
    font->font_ = scaledFont(face, font->grid_.fontSize);
    // The scaled font keeps its own reference to the face, so the one taken over is given back
    // here, before the check, and neither way out leaks it.
    cairo_font_face_destroy(face);
    if (cairo_scaled_font_status(font->font_) != CAIRO_STATUS_SUCCESS) {
        error = std::string("the font cannot be used: ") +
                cairo_status_to_string(cairo_scaled_font_status(font->font_));
        return nullptr;
    }
    // Each code's glyph, looked up once.
    for (int code = 0; code < 256; ++code) {
        const std::string text = utf8Of(static_cast<std::uint8_t>(code));
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // The position is 0, 0 because only the index is kept. A code that does not come out as
        // exactly one glyph keeps index 0, the font's missing-glyph shape.
        if (cairo_scaled_font_text_to_glyphs(font->font_, 0, 0, text.data(), static_cast<int>(text.size()),
                                             &glyphs, &count, nullptr, nullptr,
                                             nullptr) == CAIRO_STATUS_SUCCESS &&
            count == 1)
            font->glyphIndex_[code] = glyphs[0].index;
        cairo_glyph_free(glyphs);
    }
    return font;
}

PdfFont::~PdfFont() {
    if (font_) cairo_scaled_font_destroy(font_);
}

std::unique_ptr<PdfDocument> PdfDocument::create(const PdfInfo& info, std::string& error) {
    std::shared_ptr<const PdfFont> font = PdfFont::open(info.paper, error);
    if (!font) return nullptr;
    return create(info, std::move(font), error);
}

std::unique_ptr<PdfDocument> PdfDocument::create(const PdfInfo& info, std::shared_ptr<const PdfFont> font,
                                                 std::string& error) {
    // The page size is taken from the font's paper, not from `info.paper`, so both must be the
    // same paper or the grid would not be the one the caller expects.
    std::unique_ptr<PdfDocument> doc(new PdfDocument());
    doc->font_ = std::move(font);
    doc->surface_ = cairo_pdf_surface_create_for_stream(appendBytes, &doc->bytes_, doc->paper().width,
                                                        doc->paper().height);
    if (cairo_surface_status(doc->surface_) != CAIRO_STATUS_SUCCESS) {
        error =
            std::string("cannot make a PDF: ") + cairo_status_to_string(cairo_surface_status(doc->surface_));
        return nullptr;
    }
    if (!info.title.empty())
        cairo_pdf_surface_set_metadata(doc->surface_, CAIRO_PDF_METADATA_TITLE, info.title.c_str());
    cairo_pdf_surface_set_metadata(doc->surface_, CAIRO_PDF_METADATA_CREATOR, kCreator);
    // Seconds since 1970. What counts is whether a date is present, so a date of 0 is used as it
    // is and only a missing one reads the clock.
    const std::int64_t when = info.date ? *info.date
                                        : std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
    const std::string date = pdfDate(when);
    cairo_pdf_surface_set_metadata(doc->surface_, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(doc->surface_, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
    doc->cr_ = cairo_create(doc->surface_);
    return doc;
}

PdfDocument::~PdfDocument() {
    // A document dropped without finish still has its context here. Destroying the surface may
    // write its last bytes to bytes_, which is still alive, as members go after this body.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void PdfDocument::beginPage() {
    // Paired with the restore in endPage: colours, clips and transformations set while drawing end
    // with the page, which is why the font and black are chosen anew for each page.
    cairo_save(cr_);
    cairo_set_scaled_font(cr_, font_->scaled());
    cairo_set_source_rgb(cr_, 0, 0, 0);
}

void PdfDocument::endPage() {
    cairo_restore(cr_);
    cairo_show_page(cr_);
    ++pages_;
}

void PdfDocument::drawText(int line, int column, std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string_view::npos) return;
    text = text.substr(0, end + 1);
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    // One cluster for each byte of the text ties its UTF-8 to its glyph, so that the text can be
    // searched and copied. "A" gives {1, 1}, a box-drawing line {3, 1}; cairo requires the
    // clusters to add up to the whole of both arrays.
    std::vector<cairo_text_cluster_t> clusters;
    glyphs.reserve(text.size());
    clusters.reserve(text.size());
    const TextGrid& grid = font_->grid();
    const double y = grid.baseline(line);
    double x = grid.x(column);
    for (char ch : text) {
        const auto code = static_cast<std::uint8_t>(ch);
        const std::string_view glyph = cp437Utf8(code);
        utf8 += glyph;
        glyphs.push_back({font_->glyph(code), x, y});
        clusters.push_back({static_cast<int>(glyph.size()), 1});
        // The grid's advance sets the step, not the glyph's own width, so columns line up from
        // line to line.
        x += grid.advance;
    }
    cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(),
                           static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
}

void PdfDocument::addPrintedPage(const std::vector<std::string>& lines) {
    std::size_t count = lines.size();
    while (count > 0 && lines[count - 1].find_first_not_of(' ') == std::string::npos) --count;
    std::size_t at = 0;
    // The body runs at least once, so a page with no lines, or only blank ones, still gives a
    // blank PDF page. With 66 lines to a page, 70 lines fill one and put 4 on the next.
    do {
        beginPage();
        for (int line = 1; line <= kGridLines && at < count; ++line, ++at) drawText(line, 1, lines[at]);
        endPage();
    } while (at < count);
}

void PdfDocument::addPrintedPages(const std::vector<PrintedPage>& pages) {
    for (const PrintedPage& page : pages) addPrintedPage(page.lines);
}

bool PdfDocument::finish(std::string& bytes, std::string& error) {
    // The flag keeps a second call from destroying the context again, and cr_ is cleared so that
    // the destructor passes it by. Finishing the surface writes the end of the PDF through
    // appendBytes, so bytes_ is complete only after it.
    if (!finished_) {
        finished_ = true;
        cairo_destroy(cr_);
        cr_ = nullptr;
        cairo_surface_finish(surface_);
    }
    // The surface keeps its first error, so one raised while an earlier page was written is
    // reported here too.
    const cairo_status_t status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot make the PDF: ") + cairo_status_to_string(status);
        return false;
    }
    bytes = std::move(bytes_);
    bytes_.clear();
    return true;
}

}  // namespace marvent
