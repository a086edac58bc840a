/*
 * Reads the big-endian tables of a TrueType face and writes a smaller font program from them. read
 * comes first: it keeps the file's bytes, checks the sizes of the tables the other methods index,
 * and picks one cmap subtable. glyph looks characters up in that subtable; subset takes glyph ids,
 * follows composite glyphs to their components and rebuilds the tables around what it keeps. The
 * table views and cmap_ point into file_, so they hold only while its bytes stay put.
 */
#include "pdf/truetype_subset.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace marvent {

namespace {

// Past the end this gives 0 instead of reading out of bounds, so a short table looks like zero
// counts and offsets to the callers.
std::uint32_t u16(std::string_view s, std::size_t at) {
    if (at + 2 > s.size()) return 0;
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at]) << 8 |
                                      static_cast<std::uint8_t>(s[at + 1]));
}

int s16(std::string_view s, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(u16(s, at)));
}

std::uint32_t u32(std::string_view s, std::size_t at) {
    return u16(s, at) << 16 | u16(s, at + 2);
}

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v >> 8 & 0xff);
    out += static_cast<char>(v & 0xff);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v >> 16);
    put16(out, v & 0xffff);
}

void set32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(v >> (24 - 8 * i) & 0xff);
}

// Sums the data as big-endian 32-bit words, wrapping on overflow, with a short last word filled up
// with zero bytes: 00 00 00 01 02 gives 0x00000001 + 0x02000000 = 0x02000001.
std::uint32_t checksum(std::string_view data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = word << 8 | (i + k < data.size() ? static_cast<std::uint8_t>(data[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// Composite glyph flags.
constexpr std::uint32_t kArgsAreWords = 0x0001, kHaveScale = 0x0008, kMoreComponents = 0x0020,
                        kHaveXYScale = 0x0040, kHaveTwoByTwo = 0x0080;

}  // namespace

std::string_view TrueTypeFont::table(const char* tag) const {
    for (int i = 0; i < tableCount_; ++i) {
        const std::size_t record = tables_ + 12 + 16 * static_cast<std::size_t>(i);
        if (std::memcmp(file_.data() + record, tag, 4) != 0) continue;
        const std::size_t offset = u32(file_, record + 8), length = u32(file_, record + 12);
        // Offsets count from the start of the file, in a collection too. A table reaching past the
        // end counts as absent.
        if (offset > file_.size() || length > file_.size() - offset) return {};
        return std::string_view(file_).substr(offset, length);
    }
    return {};
}

bool TrueTypeFont::read(std::string file, int index, std::string& error) {
    file_ = std::move(file);
    const std::string_view f = file_;
    error = "not a TrueType font";
    tables_ = 0;
    if (f.substr(0, 4) == "ttcf") {
        if (index < 0 || static_cast<std::uint32_t>(index) >= u32(f, 8)) return false;
        tables_ = u32(f, 12 + 4 * static_cast<std::size_t>(index));
    } else if (index != 0) {
        return false;
    }
    if (tables_ + 12 > f.size() || (u32(f, tables_) != 0x00010000 && f.substr(tables_, 4) != "true"))
        return false;
    tableCount_ = static_cast<int>(u16(f, tables_ + 4));
    // table() compares tags without a bounds check of its own, so the whole directory must fit
    // before its first call.
    if (tables_ + 12 + 16 * static_cast<std::size_t>(tableCount_) > f.size()) return false;
    const std::string_view head = table("head"), hhea = table("hhea"), maxp = table("maxp");
    // These minimum sizes cover the fields read below and also the bytes that subset overwrites in
    // its copies of head, hhea and maxp.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || table("loca").empty() ||
        table("glyf").empty() || table("hmtx").empty())
        return false;
    unitsPerEm_ = static_cast<int>(u16(head, 18));
    for (int i = 0; i < 4; ++i) box_[i] = s16(head, 36 + 2 * static_cast<std::size_t>(i));
    longOffsets_ = s16(head, 50) == 1;
    ascender_ = s16(hhea, 4);
    descender_ = s16(hhea, 6);
    maxAdvance_ = static_cast<int>(u16(hhea, 10));
    metricCount_ = static_cast<int>(u16(hhea, 34));
    glyphCount_ = static_cast<int>(u16(maxp, 4));
    // loca has one entry more than there are glyphs, since a glyph ends where the next one starts.
    const std::size_t locaNeeded = static_cast<std::size_t>(glyphCount_ + 1) * (longOffsets_ ? 4 : 2);
    // hmtx holds 4 bytes for each of the first metricCount_ glyphs and 2 for each later one;
    // subset cuts it by these sizes.
    if (unitsPerEm_ == 0 || glyphCount_ == 0 || metricCount_ == 0 || metricCount_ > glyphCount_ ||
        table("loca").size() < locaNeeded ||
        table("hmtx").size() < 4 * static_cast<std::size_t>(metricCount_) + 2 * (glyphCount_ - metricCount_))
        return false;
    // The Unicode subtable: the full repertoire (format 12) where there is one, else the basic plane's.
    const std::string_view cmap = table("cmap");
    for (std::size_t i = 0, n = u16(cmap, 2); i < n; ++i) {
        const std::size_t record = 4 + 8 * i;
        const std::uint32_t platform = u16(cmap, record), encoding = u16(cmap, record + 2);
        const std::size_t offset = u32(cmap, record + 4);
        if (offset >= cmap.size() || !(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))))
            continue;
        const std::string_view sub = cmap.substr(offset);
        const int format = static_cast<int>(u16(sub, 0));
        const std::size_t length = format == 12 ? u32(sub, 4) : u16(sub, 2);
        // A format replaces only a lower one, so 12 wins over 4 in either order and the first of
        // two equal ones stays.
        if ((format != 4 && format != 12) || length > sub.size() || format <= cmapFormat_) continue;
        cmap_ = sub.substr(0, length);
        cmapFormat_ = format;
    }
    if (cmapFormat_ == 0) {
        error = "the font has no Unicode character map";
        return false;
    }
    error.clear();
    return true;
}

std::uint32_t TrueTypeFont::glyph(std::uint32_t c) const {
    const std::string_view m = cmap_;
    if (cmapFormat_ == 12) {
        // Each 12-byte group is first character, last character, glyph of the first: with 0x41 to
        // 0x5A from glyph 36, 0x43 gives 36 + 2 = 38.
        for (std::size_t i = 0, n = u32(m, 12); i < n && 16 + 12 * i + 12 <= m.size(); ++i) {
            const std::size_t g = 16 + 12 * i;
            if (c >= u32(m, g) && c <= u32(m, g + 4)) return u32(m, g + 8) + (c - u32(m, g));
        }
        return 0;
    }
    if (cmapFormat_ != 4 || c > 0xffff) return 0;
    const std::size_t segments = u16(m, 6) / 2;
    const std::size_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                      ranges = deltas + 2 * segments;
    for (std::size_t i = 0; i < segments; ++i) {
        if (c > u16(m, ends + 2 * i)) continue;
        const std::uint32_t start = u16(m, starts + 2 * i);
        if (c < start) return 0;
        const std::uint32_t delta = u16(m, deltas + 2 * i), range = u16(m, ranges + 2 * i);
        // The delta wraps at 16 bits: 0x41 + 0xFFE3 = 0x10024 gives glyph 0x24.
        if (range == 0) return (c + delta) & 0xffff;
        // range is a byte distance from its own slot in the array to the segment's glyph list. A 0
        // found there stays the missing glyph, without the delta.
        const std::uint32_t g = u16(m, ranges + 2 * i + range + 2 * (c - start));
        return g == 0 ? 0 : (g + delta) & 0xffff;
    }
    return 0;
}

std::string_view TrueTypeFont::glyphData(std::uint32_t id) const {
    if (id >= static_cast<std::uint32_t>(glyphCount_)) return {};
    const std::string_view loca = table("loca"), glyf = table("glyf");
    const std::size_t from = longOffsets_ ? u32(loca, 4 * id) : 2 * u16(loca, 2 * id);
    const std::size_t to = longOffsets_ ? u32(loca, 4 * id + 4) : 2 * u16(loca, 2 * id + 2);
    if (from >= to || to > glyf.size()) return {};
    return glyf.substr(from, to - from);
}

std::string TrueTypeFont::subset(const std::vector<std::uint32_t>& used) const {
    // The glyphs kept: those asked for, the missing glyph, and every component of a composite glyph.
    std::set<std::uint32_t> kept;
    std::vector<std::uint32_t> pending(used.begin(), used.end());
    pending.push_back(0);
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        // insert fails for a glyph already kept, which ends the walk even when composites share
        // components or refer to each other.
        if (id >= static_cast<std::uint32_t>(glyphCount_) || !kept.insert(id).second) continue;
        const std::string_view g = glyphData(id);
        if (g.size() < 10 || s16(g, 0) >= 0) continue;
        for (std::size_t at = 10;;) {
            const std::uint32_t flags = u16(g, at);
            if (at + 4 > g.size()) break;
            pending.push_back(u16(g, at + 2));
            // Steps over flags, glyph id, offsets and any scale: flags 0x0021 at 10 mean 4 + 4 +
            // 0, so the next record is at 18.
            at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
            at += (flags & kHaveTwoByTwo) ? 8 : (flags & kHaveXYScale) ? 4 : (flags & kHaveScale) ? 2 : 0;
            if (!(flags & kMoreComponents)) break;
        }
    }
    const std::uint32_t count = *kept.rbegin() + 1;  // glyph ids above the last kept are dropped

    std::string glyf, loca;
    for (std::uint32_t id = 0; id < count; ++id) {
        put32(loca, static_cast<std::uint32_t>(glyf.size()));
        // A glyph left out adds nothing, so its loca entry equals the next: with 0 and 3 kept,
        // entries 1, 2 and 3 are all the end of glyph 0.
        if (kept.count(id)) glyf += glyphData(id);
        glyf.resize((glyf.size() + 3) & ~std::size_t{3}, '\0');
    }
    put32(loca, static_cast<std::uint32_t>(glyf.size()));
    std::string head(table("head")), hhea(table("hhea")), maxp(table("maxp"));
    // The directory's checksum of head is taken with this field at zero, and so is the sum over
    // the whole file.
    set32(head, 8, 0);           // checkSumAdjustment, set below
    head[50] = 0, head[51] = 1;  // long loca offsets
    const std::uint32_t metrics = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(metricCount_));
    hhea[34] = static_cast<char>(metrics >> 8), hhea[35] = static_cast<char>(metrics & 0xff);
    maxp[4] = static_cast<char>(count >> 8), maxp[5] = static_cast<char>(count & 0xff);
    const std::string_view hmtxAll = table("hmtx");
    std::string hmtx(hmtxAll.substr(0, 4 * metrics));
    // Glyphs past the full metrics keep their 2-byte bearings: 3 metrics and 5 glyphs take 12 + 4
    // bytes. When count is within metricCount_ this adds nothing.
    hmtx += hmtxAll.substr(4 * static_cast<std::size_t>(metricCount_), 2 * (count - metrics));

    // The tables in the order of their tags, each on a four-byte boundary.
    std::vector<std::pair<const char*, std::string>> tables;
    for (const char* tag : {"cvt ", "fpgm"})
        if (!table(tag).empty()) tables.emplace_back(tag, std::string(table(tag)));
    tables.emplace_back("glyf", std::move(glyf));
    tables.emplace_back("head", std::move(head));
    tables.emplace_back("hhea", std::move(hhea));
    tables.emplace_back("hmtx", std::move(hmtx));
    tables.emplace_back("loca", std::move(loca));
    tables.emplace_back("maxp", std::move(maxp));
    if (!table("prep").empty()) tables.emplace_back("prep", std::string(table("prep")));
    const auto n = static_cast<std::uint32_t>(tables.size());
    // The directory's search fields come from the largest power of two up to n: 9 tables give 8
    // and 3, written as 128, 3 and 144 - 128 = 16.
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= n) power *= 2, ++log;
    std::string out;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, power * 16);
    put16(out, log);
    put16(out, n * 16 - power * 16);
    // Must match what the second loop writes: records carry the true sizes, but offsets advance by
    // padded ones, 10 bytes by 12.
    std::size_t offset = 12 + 16 * n, headAt = 0;
    for (const auto& [tag, data] : tables) {
        out.append(tag, 4);
        put32(out, checksum(data));
        put32(out, static_cast<std::uint32_t>(offset));
        put32(out, static_cast<std::uint32_t>(data.size()));
        offset += (data.size() + 3) & ~std::size_t{3};
    }
    for (const auto& [tag, data] : tables) {
        if (std::strcmp(tag, "head") == 0) headAt = out.size();
        out += data;
        out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
    }
    // With the field still zero, this difference makes the finished file sum to 0xB1B0AFBA modulo
    // 2^32, as the format asks.
    set32(out, headAt + 8, 0xB1B0AFBA - checksum(out));
    return out;
}

}  // namespace marvent
