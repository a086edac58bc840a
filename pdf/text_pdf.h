// PDFs of printed pages alone, written here without cairo: the same pages, the same characters at the same
// places as PdfDocument sets them (pdf/pdf_document.h), with only the glyphs used of the font embedded.
// Each code page 437 byte is one byte of the page's text (a CMap of its own maps it to its glyph, and a
// ToUnicode CMap to its character, so that a reader copies the text out); each page's content is
// compressed on its own, so that the pages can be compressed on several threads and the bytes do not
// depend on how many.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/mono_font_file.h"
#include "pdf/pdf_info.h"
#include "pdf/text_grid.h"
#include "pdf/truetype_subset.h"

namespace marvent {

// The font of printed pages read from its file, with each code's glyph looked up.
class TextPdfFont {
  public:
    // Nothing, and the reason in `error`, when the file cannot be read or is not a font that can be used.
    static std::unique_ptr<const TextPdfFont> open(const MonoFontFile& file, std::string& error);

    const TrueTypeFont& font() const { return font_; }
    // The grid of `paper`, from the font's design metrics (its ascent, descent and widest advance).
    TextGrid grid(const PaperSize& paper) const;
    std::uint32_t glyph(std::uint8_t code) const { return glyph_[code]; }

    // The deflated font program of the glyphs `used` (sorted) and its size before: the last one made is
    // kept, as the documents of a set mostly use the same glyphs.
    std::pair<std::string, std::size_t> program(const std::vector<std::uint32_t>& used) const;

  private:
    TrueTypeFont font_;
    std::uint32_t glyph_[256] = {};
    mutable std::mutex mutex_;
    mutable std::vector<std::uint32_t> lastUsed_;
    mutable std::pair<std::string, std::size_t> lastProgram_;
};

// Runs `work(i)` for every i below `count`, on the threads it has, and returns when every one is done.
using ForEach = std::function<void(std::size_t count, const std::function<void(std::size_t)>& work)>;

// The grid of a paper for a font of these design metrics (font units).
TextGrid fontGrid(const PaperSize& paper, int unitsPerEm, int maxAdvance, int ascender, int descender);
// The grid of DejaVu Sans Mono as Debian ships it (fonts-dejavu-core), from its design metrics: the grid
// the pages are compressed on while the font is still being looked for.
TextGrid expectedMonoGrid(const PaperSize& paper);

// A document's pages compressed on a grid before the font is at hand: all of a document's work that
// needs of the font only its grid.
struct TextPdfContents {
    std::string start;                 // how each page's content begins: the grid's size, leading, baseline
    std::vector<std::string> streams;  // each PDF page's content, compressed
};
TextPdfContents textPdfContents(const PdfInfo& info, const std::vector<std::vector<std::string_view>>& pages,
                                const TextGrid& grid, const ForEach& forEach);

// The PDF of printed pages, each its lines as PdfDocument::addPrintedPage takes them: its empty lines at
// the end left out, a page of more than 66 lines going on on a further page. The pages' contents are
// taken from `ahead` when it was made on the font's own grid (the same bytes), else compressed here.
std::string textPdf(const PdfInfo& info, const std::vector<std::vector<std::string_view>>& pages,
                    const TextPdfFont& font, const ForEach& forEach, const TextPdfContents* ahead = nullptr);

}  // namespace marvent
