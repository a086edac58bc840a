// A TrueType font file read for what a PDF of text needs: its metrics, the glyph of a character (its
// cmap), and a subset of it that keeps the glyphs asked for at their own glyph ids, the others emptied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marvent {

class TrueTypeFont {
  public:
    // The font of face `index` of `file` (a font file's bytes, which it keeps); false and the reason when
    // it is not a TrueType font whose tables hold together.
    bool read(std::string file, int index, std::string& error);

    int unitsPerEm() const { return unitsPerEm_; }
    int ascender() const { return ascender_; }  // hhea, in font units
    int descender() const { return descender_; }
    int maxAdvance() const { return maxAdvance_; }
    const int* box() const { return box_; }  // head's xMin, yMin, xMax, yMax
    int glyphCount() const { return glyphCount_; }
    // The glyph of Unicode character `c`; 0 (the missing glyph) when the font has none.
    std::uint32_t glyph(std::uint32_t c) const;

    // A font program with the glyphs of `used` (glyph ids; 0 and the components of composite glyphs are
    // kept too) and no others: glyph ids unchanged, the tables a PDF's embedded TrueType program needs.
    std::string subset(const std::vector<std::uint32_t>& used) const;

  private:
    std::string_view table(const char* tag) const;
    std::string_view glyphData(std::uint32_t id) const;

    std::string file_;
    std::size_t tables_ = 0;  // the face's table directory
    int tableCount_ = 0;
    int unitsPerEm_ = 0, ascender_ = 0, descender_ = 0, maxAdvance_ = 0, box_[4] = {};
    int glyphCount_ = 0, metricCount_ = 0;
    bool longOffsets_ = false;
    std::string_view cmap_;  // the Unicode subtable chosen
    int cmapFormat_ = 0;
};

}  // namespace marvent
