#include "pdf/text_pdf.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <tuple>

#include "codepage/cp437.h"
#include "codepage/utf8.h"

namespace marvent {

namespace {

constexpr int kFirstPageObject = 10;  // objects 1 to 9 are the document's and the font's

// The bytes a literal string escapes.
constexpr auto kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (char c : {'(', ')', '\\', '\r', '\n'}) escaped[static_cast<std::uint8_t>(c)] = true;
    return escaped;
}();

// A number as a PDF writes it: up to six decimals, no trailing zeros.
std::string number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

void appendInt(std::string& out, std::size_t v) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    out.append(text, end);
}

// `bytes` as a PDF literal string, its delimiters and line ends escaped.
void appendLiteral(std::string& out, std::string_view bytes) {
    out += '(';
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t end = i;
        while (end < bytes.size() && !kEscaped[static_cast<std::uint8_t>(bytes[end])]) ++end;
        out.append(bytes.data() + i, end - i);
        if (end == bytes.size()) break;
        const char c = bytes[end];
        out += '\\';
        out += c == '\r' ? 'r' : c == '\n' ? 'n' : c;
        i = end + 1;
    }
    out += ')';
}

// A text string of the document's information: ASCII as it is, anything else as UTF-16 with its mark.
std::string textString(std::string_view utf8) {
    std::string out;
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 32 && c < 127; })) {
        appendLiteral(out, utf8);
        return out;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto unit = [&out](unsigned u) {
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[u >> shift & 0xf];
    };
    out = "<FEFF";
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = decodeUtf8(utf8, i);
        i += c.length;
        const char32_t code = c.valid ? c.code : U'\uFFFD';
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3ff));
        } else {
            unit(static_cast<unsigned>(code));
        }
    }
    return out + ">";
}

// "D:20231114221320Z" of pdfDate's date.
std::string infoDate(std::int64_t seconds) {
    std::string digits = "D:";
    for (char c : pdfDate(seconds))
        if (c != '-' && c != 'T' && c != ':') digits += c;
    return digits;
}

// The printed pages as the PDF's pages: each a run of at most 66 lines.
struct PageLines {
    const std::vector<std::string_view>* lines;
    std::size_t from, to;
};

std::vector<PageLines> pdfPages(const std::vector<std::vector<std::string_view>>& pages) {
    std::vector<PageLines> out;
    for (const std::vector<std::string_view>& lines : pages) {
        std::size_t count = lines.size();
        while (count > 0 && lines[count - 1].find_first_not_of(' ') == std::string_view::npos) --count;
        std::size_t at = 0;
        do {
            const std::size_t to = std::min(count, at + kGridLines);
            out.push_back({&lines, at, to});
            at = to;
        } while (at < count);
    }
    return out;
}

// A page's content: one line of text an operator, each line a leading below the one before.
std::string pageContent(const PageLines& page, const std::string& start) {
    std::string out = start;
    std::size_t current = 0;  // the line the text position is on, from 0
    for (std::size_t i = page.from; i < page.to; ++i) {
        const std::string_view line = (*page.lines)[i];
        const std::size_t end = line.find_last_not_of(' ');
        if (end == std::string_view::npos) continue;
        const std::size_t at = i - page.from;
        for (; current + 1 < at; ++current) out += "T*\n";
        appendLiteral(out, line.substr(0, end + 1));
        out += at == current ? "Tj\n" : "'\n";
        current = at;
    }
    return out + "ET\n";
}

// How every page's content begins: its text at the first line's baseline, in the font at the grid's size.
std::string contentStart(const PaperSize& paper, const TextGrid& grid) {
    return "BT\n/F " + number(grid.fontSize) + " Tf\n" + number(grid.pitch) + " TL\n1 0 0 1 " +
           number(grid.left) + " " + number(paper.height - grid.baseline(1)) + " Tm\n";
}

// `data` deflated in the zlib format, with a compressor kept by each thread: libdeflate's fastest level
// compresses a page's text about as tightly as zlib's default, in half the time of zlib's fastest.
std::string deflated(std::string_view data) {
    struct Compressor {
        libdeflate_compressor* c = libdeflate_alloc_compressor(1);
        ~Compressor() { libdeflate_free_compressor(c); }
    };
    thread_local Compressor z;
    std::string out(libdeflate_zlib_compress_bound(z.c, data.size()), '\0');
    out.resize(libdeflate_zlib_compress(z.c, data.data(), data.size(), out.data(), out.size()));
    return out;
}

// A stream object's body: its dictionary, `extra` entries in it, and its deflated data.
std::string streamObject(const std::string& data, const std::string& extra = "") {
    std::string out = "<< /Length ";
    appendInt(out, data.size());
    out += " /Filter /FlateDecode" + extra + " >>\nstream\n";
    out += data;
    return out + "\nendstream";
}

// The tag of a subset, six capitals from the glyphs it holds, so that the same glyphs give the same name.
std::string subsetTag(const std::vector<std::uint32_t>& glyphs) {
    std::uint64_t h = 14695981039346656037u;
    for (std::uint32_t g : glyphs) h = (h ^ g) * 1099511628211u;
    std::string tag;
    for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
    return tag;
}

// The mappings of a CMap for each code used, `what` ("cidchar" or "bfchar") `target(code)` in blocks of at
// most 100, as a CMap holds them.
std::string cmapMappings(const bool (&used)[256], const char* what,
                         const std::function<std::string(std::uint8_t)>& target) {
    std::vector<std::string> entries;
    char code[8];
    for (int c = 0; c < 256; ++c) {
        if (!used[c]) continue;
        std::snprintf(code, sizeof code, "<%02X> ", static_cast<unsigned>(c));
        entries.push_back(code + target(static_cast<std::uint8_t>(c)) + "\n");
    }
    std::string out;
    for (std::size_t at = 0; at < entries.size(); at += 100) {
        const std::size_t n = std::min<std::size_t>(100, entries.size() - at);
        out += std::to_string(n) + " begin" + what + "\n";
        for (std::size_t i = at; i < at + n; ++i) out += entries[i];
        out += std::string("end") + what + "\n";
    }
    return out;
}

std::string cmapProgram(const char* name, const char* ordering, const std::string& mappings) {
    return std::string(
               "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
               "/CIDSystemInfo << /Registry (Adobe) /Ordering (") +
           ordering + ") /Supplement 0 >> def\n/CMapName /" + name +
           " def\n/CMapType 1 def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n" + mappings +
           "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace

std::unique_ptr<const TextPdfFont> TextPdfFont::open(const MonoFontFile& file, std::string& error) {
    std::string bytes;
    std::ifstream in(file.path, std::ios::binary);
    if (in.seekg(0, std::ios::end)) {
        bytes.resize(static_cast<std::size_t>(in.tellg()));
        in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::unique_ptr<TextPdfFont> font(new TextPdfFont());
    if (!in) {
        error = std::string("the font ") + kMonoFontFamily + " cannot be read";
        return nullptr;
    }
    if (!font->font_.read(std::move(bytes), file.index, error)) {
        error = std::string("the font ") + kMonoFontFamily + " cannot be used: " + error;
        return nullptr;
    }
    for (int code = 0; code < 256; ++code)
        font->glyph_[code] = font->font_.glyph(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    return font;
}

std::pair<std::string, std::size_t> TextPdfFont::program(const std::vector<std::uint32_t>& used) const {
    {
        std::lock_guard lock(mutex_);
        if (used == lastUsed_) return lastProgram_;
    }
    const std::string program = font_.subset(used);
    std::pair<std::string, std::size_t> made{deflated(program), program.size()};
    std::lock_guard lock(mutex_);
    lastUsed_ = used;
    lastProgram_ = made;
    return made;
}

TextGrid TextPdfFont::grid(const PaperSize& paper) const {
    return fontGrid(paper, font_.unitsPerEm(), font_.maxAdvance(), font_.ascender(), font_.descender());
}

TextGrid fontGrid(const PaperSize& paper, int unitsPerEm, int maxAdvance, int ascender, int descender) {
    const double em = unitsPerEm;
    return textGrid(paper, maxAdvance / em, (ascender - descender) / em, ascender / em);
}

TextGrid expectedMonoGrid(const PaperSize& paper) {
    return fontGrid(paper, 2048, 1233, 1901, -483);
}

TextPdfContents textPdfContents(const PdfInfo& info,
                                const std::vector<std::vector<std::string_view>>& printed,
                                const TextGrid& grid, const ForEach& forEach) {
    const std::vector<PageLines> pages = pdfPages(printed);
    TextPdfContents made{contentStart(info.paper, grid), std::vector<std::string>(pages.size())};
    forEach(pages.size(),
            [&](std::size_t i) { made.streams[i] = deflated(pageContent(pages[i], made.start)); });
    return made;
}

std::string textPdf(const PdfInfo& info, const std::vector<std::vector<std::string_view>>& printed,
                    const TextPdfFont& font, const ForEach& forEach, const TextPdfContents* ahead) {
    const TextGrid grid = font.grid(info.paper);
    const std::vector<PageLines> pages = pdfPages(printed);
    bool used[256] = {};
    for (const PageLines& page : pages)
        for (std::size_t i = page.from; i < page.to; ++i)
            for (char c : (*page.lines)[i]) used[static_cast<std::uint8_t>(c)] = true;
    std::vector<std::uint32_t> glyphs{0};  // the missing glyph, in every font program
    for (int code = 0; code < 256; ++code)
        if (used[code]) glyphs.push_back(font.glyph(static_cast<std::uint8_t>(code)));
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());

    const std::string start = contentStart(info.paper, grid);
    // The font program (the largest stream, so it is taken first) and the pages' contents, compressed
    // side by side; contents compressed ahead on this grid are the same bytes.
    std::size_t programSize = 0;
    std::vector<std::string> streams(pages.size() + 1);
    const bool made = ahead && ahead->start == start && ahead->streams.size() == pages.size();
    if (made) std::copy(ahead->streams.begin(), ahead->streams.end(), streams.begin() + 1);
    forEach(made ? 1 : streams.size(), [&](std::size_t i) {
        if (i > 0) {
            streams[i] = deflated(pageContent(pages[i - 1], start));
        } else {
            std::tie(streams[i], programSize) = font.program(glyphs);
        }
    });
    const std::string fontProgram = std::move(streams.front());

    const std::string name = subsetTag(glyphs) + "+DejaVuSansMono";
    const double em = font.font().unitsPerEm();
    const auto units = [em](int v) { return number(v * 1000 / em); };
    const int* box = font.font().box();
    const std::int64_t when = info.date ? *info.date
                                        : std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
    const std::string date = infoDate(when);

    std::vector<std::string> objects(kFirstPageObject - 1);
    objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i) kids += ' ';
        appendInt(kids, kFirstPageObject + 2 * i);
        kids += " 0 R";
    }
    objects[1] = "<< /Type /Pages /Count " + std::to_string(pages.size()) + " /Kids [" + kids +
                 "] /MediaBox [0 0 " + number(info.paper.width) + " " + number(info.paper.height) +
                 "] /Resources << /Font << /F 4 0 R >> >> >>";
    objects[2] = "<< " + (info.title.empty() ? std::string() : "/Title " + textString(info.title) + " ") +
                 "/Creator (MARVENT) /CreationDate (" + date + ") /ModDate (" + date + ") >>";
    objects[3] = "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                 " /Encoding 9 0 R /DescendantFonts [5 0 R] /ToUnicode 8 0 R >>";
    // Every glyph one column wide, so that each character stands where the grid puts it (a width that is
    // not a whole number goes in /W: some readers take only a whole one in /DW).
    objects[4] = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                 " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                 " /FontDescriptor 6 0 R /W [" +
                 std::to_string(glyphs.front()) + " " + std::to_string(glyphs.back()) + " " +
                 number(grid.advance / grid.fontSize * 1000) + "] /CIDToGIDMap /Identity >>";
    objects[5] = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 5 /FontBBox [" + units(box[0]) +
                 " " + units(box[1]) + " " + units(box[2]) + " " + units(box[3]) +
                 "] /ItalicAngle 0 /Ascent " + units(font.font().ascender()) + " /Descent " +
                 units(font.font().descender()) + " /CapHeight " + units(font.font().ascender()) +
                 " /StemV 80 /FontFile2 7 0 R >>";
    objects[6] = streamObject(fontProgram, " /Length1 " + std::to_string(programSize));
    // Each code's character for a reader that copies the text, and its glyph (a CID that is the glyph id).
    const std::string unicode = cmapMappings(used, "bfchar", [](std::uint8_t code) {
        char text[8];
        std::snprintf(text, sizeof text, "<%04X>", static_cast<unsigned>(cp437ToUnicode(code)));
        return std::string(text);
    });
    const std::string glyph = cmapMappings(
        used, "cidchar", [&font](std::uint8_t code) { return std::to_string(font.glyph(code)); });
    objects[7] = streamObject(deflated(cmapProgram("MARVENT-CP437-UCS", "UCS", unicode)));
    objects[8] = streamObject(
        deflated(cmapProgram("MARVENT-CP437", "Identity", glyph)),
        " /Type /CMap /CMapName /MARVENT-CP437 /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
        "/Supplement 0 >>");

    std::string out = "%PDF-1.5\n%\xb5\xed\xae\xfb\n";
    std::size_t size = 256 + 64 * pages.size();
    for (const std::string& o : objects) size += o.size() + 32;
    for (const std::string& stream : streams) size += stream.size() + 128;
    out.reserve(size);
    std::vector<std::size_t> offsets;
    const auto begin = [&] {
        offsets.push_back(out.size());
        appendInt(out, offsets.size());
        out += " 0 obj\n";
    };
    for (const std::string& o : objects) {
        begin();
        out += o;
        out += "\nendobj\n";
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        begin();
        out += "<< /Type /Page /Parent 2 0 R /Contents ";
        appendInt(out, kFirstPageObject + 2 * i + 1);
        out += " 0 R >>\nendobj\n";
        begin();
        out += "<< /Length ";
        appendInt(out, streams[i + 1].size());
        out += " /Filter /FlateDecode >>\nstream\n";
        out += streams[i + 1];
        out += "\nendstream\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 ";
    appendInt(out, offsets.size() + 1);
    out += "\n0000000000 65535 f \n";
    for (std::size_t at : offsets) {
        char entry[] = "0000000000 00000 n \n";
        for (int digit = 9; digit >= 0 && at > 0; --digit, at /= 10)
            entry[digit] = static_cast<char>('0' + at % 10);
        out += entry;
    }
    out += "trailer\n<< /Size ";
    appendInt(out, offsets.size() + 1);
    out += " /Root 1 0 R /Info 3 0 R >>\nstartxref\n";
    appendInt(out, xref);
    out += "\n%%EOF\n";
    return out;
}

}  // namespace marvent
