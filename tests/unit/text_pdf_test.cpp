// The writer of printed pages alone (pdf/text_pdf.h) against cairo's documents: the same grid and glyphs,
// a file whose every cross-reference points at its object, that poppler reads without a complaint and
// renders as cairo's document renders, the same bytes however many threads compress it.
#include "pdf/text_pdf.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pdf/pdf_document.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<const TextPdfFont> openFont() {
    MonoFontFile file;
    std::string error;
    EXPECT_TRUE(findMonoFontFile(file, error)) << error;
    auto font = TextPdfFont::open(file, error);
    EXPECT_TRUE(font) << error;
    return font;
}

void serially(std::size_t count, const std::function<void(std::size_t)>& work) {
    for (std::size_t i = 0; i < count; ++i) work(i);
}

// Each item on a thread of its own, the last first.
void onThreads(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::vector<std::thread> threads;
    for (std::size_t i = count; i-- > 0;) threads.emplace_back(work, i);
    for (std::thread& t : threads) t.join();
}

const PaperSize kA4{"a4", 595.276, 841.89};

// The font found in fontconfig's usual folders alone is the one the whole configuration finds, which is
// read where a FONTCONFIG_ variable names a configuration.
TEST(MonoFontFileTest, TheUsualFoldersFindTheFileTheWholeConfigurationFinds) {
    MonoFontFile quick, whole;
    std::string error;
    ASSERT_TRUE(findMonoFontFile(quick, error)) << error;
    ASSERT_EQ(setenv("FONTCONFIG_FILE", "/etc/fonts/fonts.conf", 1), 0);
    const bool found = findMonoFontFile(whole, error);
    unsetenv("FONTCONFIG_FILE");
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(quick.path, whole.path);
    EXPECT_EQ(quick.index, whole.index);
}

TEST(TextPdf, TheGridAndTheGlyphsAreCairos) {
    const auto font = openFont();
    ASSERT_TRUE(font);
    std::string error;
    for (const PaperSize& paper : {kA4, PaperSize{"letter", 612, 792}, PaperSize{"wide", 842, 595}}) {
        const auto cairo = PdfFont::open(paper, error);
        ASSERT_TRUE(cairo) << error;
        // The grid the pages are compressed on ahead of the font is the installed font's.
        const TextGrid expected = expectedMonoGrid(paper), own = font->grid(paper);
        EXPECT_EQ(std::memcmp(&expected, &own, sizeof own), 0) << paper.name;
        const TextGrid a = font->grid(paper), b = cairo->grid();
        for (auto [x, y] : {std::pair{a.left, b.left},
                            {a.top, b.top},
                            {a.advance, b.advance},
                            {a.pitch, b.pitch},
                            {a.fontSize, b.fontSize},
                            {a.ascent, b.ascent}})
            EXPECT_NEAR(x, y, 1e-9) << paper.name;
        for (int code = 0; code < 256; ++code)
            EXPECT_EQ(font->glyph(static_cast<std::uint8_t>(code)),
                      cairo->glyph(static_cast<std::uint8_t>(code)))
                << code;
    }
}

TEST(TextPdf, PopplerReadsItAsCairosDocumentAndTheThreadsDoNotChangeItsBytes) {
    const auto font = openFont();
    ASSERT_TRUE(font);
    // Every code, those a literal string escapes among them, and blank lines between lines of text.
    std::vector<std::string> first{"(PARENTHESES) \\ BACKSLASH \r\n END", "", ""};
    for (int row = 0; row < 8; ++row) {
        std::string line;
        for (int code = row * 32; code < row * 32 + 32; ++code) line += static_cast<char>(code);
        first.push_back(line);
    }
    std::vector<std::vector<std::string_view>> pages{{first.begin(), first.end()}};
    std::vector<std::string> numbered;
    for (int i = 0; i < 200; ++i) numbered.push_back("LINE " + std::to_string(i + 1) + "   OF 200");
    pages.emplace_back(numbered.begin(), numbered.end());  // four PDF pages
    const PdfInfo info{kA4, "T\xC3\xA9ST (1)", 1700000000};
    const std::string bytes = textPdf(info, pages, *font, serially);
    EXPECT_EQ(textPdf(info, pages, *font, onThreads), bytes);
    // Contents compressed ahead give the same bytes, on the font's grid or (compressed again) on another.
    for (const TextGrid& grid : {font->grid(kA4), fontGrid(kA4, 1000, 600, 800, -200)}) {
        const TextPdfContents ahead = textPdfContents(info, pages, grid, onThreads);
        EXPECT_EQ(textPdf(info, pages, *font, serially, &ahead), bytes);
    }

    // Every object where the cross-reference table says, and the table where startxref says.
    const std::size_t xref = std::stoul(bytes.substr(bytes.rfind("startxref\n") + 10));
    ASSERT_EQ(bytes.compare(xref, 5, "xref\n"), 0);
    const int objects = std::stoi(bytes.substr(xref + 7));
    EXPECT_EQ(objects, 10 + 2 * 5);
    for (int n = 1; n < objects; ++n) {
        const std::size_t at =
            std::stoul(bytes.substr(xref + 7 + std::to_string(objects).size() + 1 + 20 * n, 10));
        EXPECT_EQ(bytes.compare(at, std::to_string(n).size() + 7, std::to_string(n) + " 0 obj\n"), 0) << n;
    }
    // The font program: the glyphs used (with the parts of those made of others), the rest left out.
    const std::size_t program = bytes.find("/Length1 ");
    ASSERT_NE(program, std::string::npos);
    const std::size_t length = std::stoul(bytes.substr(bytes.rfind("/Length ", program) + 8));
    const std::size_t data = bytes.find("stream\n", program) + 7;
    std::string subset(std::stoul(bytes.substr(program + 9)), '\0');
    libdeflate_decompressor* inflate = libdeflate_alloc_decompressor();
    ASSERT_EQ(libdeflate_zlib_decompress(inflate, bytes.data() + data, length, subset.data(), subset.size(),
                                         nullptr),
              LIBDEFLATE_SUCCESS);
    libdeflate_free_decompressor(inflate);
    TrueTypeFont sub;
    std::string error;
    ASSERT_TRUE(sub.read(subset, 0, error) || error == "the font has no Unicode character map") << error;
    std::uint32_t last = 0;
    for (int code = 0; code < 256; ++code)
        last = std::max(last, font->glyph(static_cast<std::uint8_t>(code)));
    EXPECT_GT(sub.glyphCount(), static_cast<int>(last));
    MonoFontFile file;
    ASSERT_TRUE(findMonoFontFile(file, error)) << error;
    EXPECT_LT(subset.size() * 4, fs::file_size(file.path));

    const fs::path dir = test::makeTempDir("marvent-text-pdf");
    const std::string path = (dir / "text.pdf").string(), cairoPath = (dir / "cairo.pdf").string();
    std::ofstream(path, std::ios::binary) << bytes;
    std::string cairoBytes;
    auto doc = PdfDocument::create(info, error);
    ASSERT_TRUE(doc) << error;
    doc->addPrintedPage(first);
    doc->addPrintedPage(numbered);
    ASSERT_TRUE(doc->finish(cairoBytes, error)) << error;
    std::ofstream(cairoPath, std::ios::binary) << cairoBytes;

    const std::string q = "'" + path + "'", c = "'" + cairoPath + "'";
    EXPECT_EQ(test::commandOutput("pdftotext -layout " + q + " - 2>&1"),
              test::commandOutput("pdftotext -layout " + c + " - 2>&1"));
    const std::string info1 = test::commandOutput("pdfinfo " + q + " 2>&1");
    EXPECT_NE(info1.find("Title:           T\xC3\xA9ST (1)\n"), std::string::npos) << info1;
    EXPECT_NE(info1.find("Pages:           5\n"), std::string::npos) << info1;
    EXPECT_EQ(info1.find("Syntax"), std::string::npos) << info1;
    // The same glyphs in the same places: the pages differ only where their edges are smoothed.
    for (const char* page : {"1", "4"}) {
        const std::string render =
            std::string("pdftoppm -r 100 -gray -f ") + page + " -l " + page + " -singlefile ";
        test::commandOutput(render + q + " '" + (dir / "a").string() + "' 2>&1");
        test::commandOutput(render + c + " '" + (dir / "b").string() + "' 2>&1");
        const std::string differ =
            test::commandOutput("compare -metric AE -fuzz 35% '" + (dir / "a.pgm").string() + "' '" +
                                (dir / "b.pgm").string() + "' null: 2>&1");
        EXPECT_LT(std::stol("0" + differ), 300) << "page " << page << ": " << differ;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace marvent
