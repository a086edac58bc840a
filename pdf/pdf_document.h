// A PDF of printed pages: printer lines (the file's code page 437, each byte a character) set in DejaVu
// Sans Mono on a grid of 80 columns and 66 lines within half-inch margins, kept as real text so that a
// reader can search it and copy it out; and pages to draw on with cairo on the same grid (charts beside
// the text). The document is made in memory; the caller writes its bytes where they belong.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/mono_font.h"
#include "pdf/pdf_info.h"
#include "pdf/text_grid.h"
#include "quiz/page_layout.h"

namespace marvent {

// The font of printed pages at the size of a paper's grid, with each code's glyph looked up: set up once
// and shared by the documents of that paper, in any thread (cairo locks what a font caches).
class PdfFont {
  public:
    // Nothing, and the reason in `error`, when the font is missing or cannot be used.
    static std::shared_ptr<const PdfFont> open(const PaperSize& paper, std::string& error);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    const PaperSize& paper() const { return paper_; }
    const TextGrid& grid() const { return grid_; }
    cairo_scaled_font_t* scaled() const { return font_; }
    unsigned long glyph(std::uint8_t code) const { return glyphIndex_[code]; }

  private:
    PdfFont() = default;
    static std::shared_ptr<const PdfFont> make(const PaperSize& paper, cairo_font_face_t* face,
                                               std::string& error);
    PaperSize paper_;
    TextGrid grid_;
    cairo_scaled_font_t* font_ = nullptr;
    unsigned long glyphIndex_[256] = {};
};

class PdfDocument {
  public:
    // Nothing, and the reason in `error`, when the font is missing or cairo cannot make the document.
    static std::unique_ptr<PdfDocument> create(const PdfInfo& info, std::string& error);
    // The same with a font already set up for the paper of `info`.
    static std::unique_ptr<PdfDocument> create(const PdfInfo& info, std::shared_ptr<const PdfFont> font,
                                               std::string& error);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    const TextGrid& grid() const { return font_->grid(); }
    const PaperSize& paper() const { return font_->paper(); }
    int pages() const { return pages_; }

    // A printed page: its lines from the top, the empty lines that end it left out (they are its bottom
    // margin); a page of more than 66 lines goes on on a further PDF page, as it would on paper.
    void addPrintedPage(const std::vector<std::string>& lines);
    // Laid-out pages (a test, a key), each on its own page.
    void addPrintedPages(const std::vector<PrintedPage>& pages);

    // A page to draw on. While it is open, `context()` draws on it in points from the top left corner,
    // with the grid's font selected, and `drawText` sets printer text on the grid.
    void beginPage();
    cairo_t* context() { return cr_; }
    // `text` (code page 437) from column `column` of line `line`, both from 1; trailing blanks not drawn.
    void drawText(int line, int column, std::string_view text);
    void endPage();

    // Ends the document: its bytes, or false and the reason.
    bool finish(std::string& bytes, std::string& error);

  private:
    PdfDocument() = default;

    std::shared_ptr<const PdfFont> font_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::string bytes_;
    int pages_ = 0;
    bool finished_ = false;
};

}  // namespace marvent
