// PDFs of printed pages, read back with poppler's tools: one PDF page per printed page on the paper asked
// for, the lines as real text in their columns, the font embedded as a subset, the same bytes for the
// same input, the dates that SOURCE_DATE_EPOCH gives; both as cairo sets them (PdfDocument) and as the
// writer of printed pages alone writes them (textPdf).
#include "pdf/pdf_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codepage/cp437.h"
#include "pdf/text_pdf.h"
#include "quiz/page_layout.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;
using test::pdfPageCount;

std::string run(const std::string& command) {
    return test::commandOutput(command);
}

class PdfDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = test::makeTempDir("marvent-pdf"); }
    void TearDown() override { fs::remove_all(dir); }

    std::string save(const std::string& bytes, const std::string& name = "out.pdf") {
        const fs::path path = dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // an outside tool reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // Page `page`'s text in its columns from its first line: pdftotext in physical layout at the grid's
    // pitch, the columns of the left margin taken off.
    std::string pageText(const std::string& path, const TextGrid& grid, int page) {
        char pitch[32];
        std::snprintf(pitch, sizeof pitch, "%.4f", grid.advance);
        // The same number for first and last page limits the output to one page, and the final
        // dash sends it to standard output. The path stands in single quotes, so it must not
        // contain one.
        const std::string text =
            run("pdftotext -fixed " + std::string(pitch) + " -f " + std::to_string(page) + " -l " +
                std::to_string(page) + " '" + path + "' -");
        // The left margin counted in whole columns: with a left of 36 and an advance of 6 it is 6.
        // Rounding absorbs a grid whose margin is not an exact multiple of the advance.
        const auto margin = static_cast<std::size_t>(std::lround(grid.left / grid.advance));
        std::istringstream in(text);
        std::string out;
        for (std::string line; std::getline(in, line);) {
            // pdftotext closes a page with a form feed, which getline returns as a line of its
            // own.
            if (line == "\f") break;
            // A line no longer than the margin becomes an empty line. The length test is needed
            // because substr throws when it starts past the end.
            out += (line.size() > margin ? line.substr(margin) : "") + "\n";
        }
        while (out.ends_with("\n\n")) out.pop_back();
        return out;
    }

    fs::path dir;
};

// Sizes are in points, 72 to the inch: 210 mm / 25.4 * 72 gives 595.276, and Letter's 8.5 inches
// give 612.
const PaperSize kA4{"a4", 595.276, 841.89};
const PaperSize kLetter{"letter", 612, 792};

// The count must be at least 1, since the first question is written to after the loop whatever the
// count. Questions and their lines are numbered from 1, the vector from 0.
std::vector<Question> questions(int count) {
    std::vector<Question> qs(count);
    for (int n = 1; n <= count; ++n) {
        for (int k = 1; k <= kQuestionLines; ++k)
            qs[n - 1].setLine(k, "Q" + std::to_string(n) + " LINE " + std::to_string(k));
        qs[n - 1].answer = "C";
        qs[n - 1].masterNumber = static_cast<std::int16_t>(n);
    }
    // Box and block characters, the pictures of control codes and letters beyond ASCII.
    qs[0].setLine(2, "\xDA\xC4\xC4\xBF \xB0\xB1\xB2\xDB \x01\x0C\x7F \x82\x9A\xE1\xF1");
    return qs;
}

// The writers of printed pages.
enum class Writer { Cairo, Text };

// Renders the pages with the chosen writer and, when grid is given, copies out the grid they were
// set on. Failures are recorded with EXPECT because ASSERT would need a function returning void;
// an empty string is returned where there is no font or document to go on with.
std::string renderAll(const PdfInfo& info, const std::vector<PrintedPage>& pages, TextGrid* grid = nullptr,
                      Writer writer = Writer::Cairo) {
    std::string error, bytes;
    if (writer == Writer::Text) {
        MonoFontFile file;
        EXPECT_TRUE(findMonoFontFile(file, error)) << error;
        const auto font = TextPdfFont::open(file, error);
        EXPECT_TRUE(font) << error;
        // EXPECT_TRUE does not stop the function, so without this return the null font would be
        // used below.
        if (!font) return {};
        if (grid) *grid = font->grid(info.paper);
        std::vector<std::vector<std::string_view>> lines;
        // These are views into the strings of pages, not copies, so pages must stay unchanged
        // until textPdf returns.
        for (const PrintedPage& page : pages) lines.emplace_back(page.lines.begin(), page.lines.end());
        return textPdf(info, lines, *font,
                       [](std::size_t count, const std::function<void(std::size_t)>& work) {
                           // textPdf leaves the running of its numbered pieces of work to the
                           // caller; here they run one after another on this thread, from 0 to
                           // count - 1.
                           for (std::size_t i = 0; i < count; ++i) work(i);
                       });
    }
    auto doc = PdfDocument::create(info, error);
    EXPECT_TRUE(doc) << error;
    if (!doc) return {};
    doc->addPrintedPages(pages);
    if (grid) *grid = doc->grid();
    EXPECT_TRUE(doc->finish(bytes, error)) << error;
    return bytes;
}

// Joins the temporary directory and its helpers with a Writer parameter, so that each TEST_P below
// runs once for either writer.
class PrintedPagesTest : public PdfDocumentTest, public ::testing::WithParamInterface<Writer> {};
INSTANTIATE_TEST_SUITE_P(Writers, PrintedPagesTest, ::testing::Values(Writer::Cairo, Writer::Text),
                         [](const auto& p) { return p.param == Writer::Cairo ? "Cairo" : "Text"; });

TEST_P(PrintedPagesTest, EachPrintedPageIsAPageWhoseLinesAreItsTextInTheirColumns) {
    const auto qs = questions(13);
    std::vector<PrintedPage> pages = layoutTest(qs, {"ALGEBRA \xC9\xCD\xBB", ""});
    const std::vector<PrintedPage> key = layoutKey(qs);
    pages.insert(pages.end(), key.begin(), key.end());
    TextGrid grid;
    // The document title is given as UTF-8, while the heading on the page is code page 437: the
    // three bytes here are the character that \xC9 stands for there.
    const std::string path =
        save(renderAll({kA4, "ALGEBRA \xE2\x95\x94", 1700000000}, pages, &grid, GetParam()));

    const std::string info = run("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("Pages:           4\n"), std::string::npos)
        << info;  // three of the test, one of the key
    EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           ALGEBRA \xE2\x95\x94\n"), std::string::npos) << info;
    EXPECT_NE(info.find("CreationDate:    Tue Nov 14 22:13:20 2023 UTC"), std::string::npos) << info;
    EXPECT_NE(info.find("ModDate:         Tue Nov 14 22:13:20 2023 UTC"), std::string::npos) << info;

    for (int page = 1; page <= 4; ++page) {
        std::string expected;
        for (const std::string& line : pages[page - 1].lines) {
            std::string utf8;
            // Trailing blanks leave no trace in the extracted text, so they are cut here too. For
            // a line of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, which
            // makes the line empty.
            for (char c : line.substr(0, line.find_last_not_of(' ') + 1))
                utf8 += cp437Utf8(static_cast<std::uint8_t>(c));
            expected += utf8 + "\n";
        }
        while (expected.ends_with("\n\n")) expected.pop_back();
        EXPECT_EQ(pageText(path, grid, page), expected) << "page " << page;
    }

    // One font, DejaVu Sans Mono, embedded as subsets of the glyphs used.
    std::istringstream fonts(run("pdffonts '" + path + "'"));
    std::string line;
    // pdffonts prints two heading lines, the column names and a rule, before the first font.
    std::getline(fonts, line);
    std::getline(fonts, line);
    int count = 0;
    while (std::getline(fonts, line)) {
        ++count;
        // A subset's name carries a tag and a plus sign in front, so the plus belongs to the
        // match.
        EXPECT_NE(line.find("+DejaVuSansMono "), std::string::npos) << line;
        // The three columns are embedded, subset and has a Unicode map; the map is what lets the
        // glyphs be read back as text.
        EXPECT_NE(line.find(" yes yes yes "), std::string::npos) << line;
    }
    // Without this the loop would pass on an empty list. More than one entry is allowed, as one
    // font may be split into several subsets.
    EXPECT_GE(count, 1);
}

TEST_P(PrintedPagesTest, TheSameInputGivesTheSameBytesAndTheDatesFollowTheGivenTime) {
    const auto pages = layoutTest(questions(7), {"X", ""});
    const std::string a = renderAll({kLetter, "X", 0}, pages, nullptr, GetParam());
    EXPECT_EQ(a, renderAll({kLetter, "X", 0}, pages, nullptr, GetParam()));
    // Only the time differs, by one day, so the dates must be part of the bytes.
    EXPECT_NE(a, renderAll({kLetter, "X", 86400}, pages, nullptr, GetParam()));
    const std::string info = run("pdfinfo '" + save(a) + "'");
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("CreationDate:    Thu Jan  1 00:00:00 1970 UTC"), std::string::npos) << info;

    bool valid = false;
    EXPECT_EQ(sourceDateEpoch("1700000000", valid), std::optional<std::int64_t>(1700000000));
    EXPECT_TRUE(valid);
    EXPECT_EQ(sourceDateEpoch("", valid), std::nullopt);
    EXPECT_TRUE(valid);
    // nullopt does not mark these as errors by itself; valid does. A letter, a sign, a trailing
    // blank, an exponent and a number of fourteen digits are all refused.
    for (std::string_view bad : {"x", "-1", "12 ", "1e9", "99999999999999"}) {
        EXPECT_EQ(sourceDateEpoch(bad, valid), std::nullopt) << bad;
        EXPECT_FALSE(valid) << bad;
    }
    EXPECT_EQ(pdfDate(1700000000), "2023-11-14T22:13:20Z");
}

// The grid: the one size at which 80 columns and 66 lines fit within half-inch margins.
TEST_F(PdfDocumentTest, EightyColumnsAndSixtySixLinesFitWithinTheMarginsAtTheOneSize) {
    std::string error;
    // The wide sheet lies on its side, so it has far more width than height to spare.
    for (const PaperSize& paper : {kA4, kLetter, PaperSize{"wide", 842, 595}}) {
        auto doc = PdfDocument::create({paper, "", 0}, error);
        ASSERT_TRUE(doc) << error;
        const TextGrid& g = doc->grid();
        // Columns and lines count from 1, so the start of the one after the last is the far edge
        // of the text.
        const double right = g.x(kGridColumns + 1), bottom = g.lineTop(kGridLines + 1);
        EXPECT_GE(g.left, kMargin - 1e-6) << paper.name;
        EXPECT_LE(right, paper.width - kMargin + 1e-6) << paper.name;
        EXPECT_NEAR(g.top, kMargin, 1e-6) << paper.name;
        // The lines always fill the height between the margins: Letter with half-inch margins
        // gives (792 - 72) / 66, a pitch of 10.909.
        EXPECT_NEAR(bottom, paper.height - kMargin, 1e-6) << paper.name;
        // Either the width or the height is used up: a larger size would not fit.
        const bool widthFull = std::abs(right - (paper.width - kMargin) - (g.left - kMargin)) < 1e-6;
        // The height is used up when the lines have almost no slack between them: at a pitch of
        // 10.909 that takes a font size of about 9.36 or more.
        const bool heightFull = g.pitch - g.fontSize * 1.1641 < 0.01;
        EXPECT_TRUE(widthFull || heightFull) << paper.name;
    }
}

TEST_P(PrintedPagesTest, TheEmptyLinesThatEndAPageAreNotDrawnAndALongPageGoesOnOnTheNext) {
    PrintedPage page, tall;
    page.lines.assign(60, "LINE");
    page.lines.resize(68);  // the key's first page: its lines and the eight of its page break
    // 70 lines split into 66 and 4, so this page fills the second PDF page and puts TALL 67 to
    // TALL 70 on the third.
    for (int i = 0; i < 70; ++i) tall.lines.push_back("TALL " + std::to_string(i + 1));
    TextGrid grid;
    const std::string path = save(renderAll({kA4, "", 0}, {page, tall}, &grid, GetParam()));
    EXPECT_EQ(pdfPageCount(path), 3);
    EXPECT_TRUE(pageText(path, grid, 2).ends_with("TALL 66\n"));
    EXPECT_EQ(pageText(path, grid, 3), "TALL 67\nTALL 68\nTALL 69\nTALL 70\n");
}

// A page to draw on: cairo's drawing beside text set on the grid (a chart and its labels).
TEST_F(PdfDocumentTest, APageToDrawOnTakesPicturesBesideTextOnTheGrid) {
    std::string error, bytes;
    auto doc = PdfDocument::create({kA4, "", 0}, error);
    ASSERT_TRUE(doc) << error;
    // A copy, still used to read the text back after the document is finished.
    const TextGrid g = doc->grid();
    doc->beginPage();
    cairo_t* cr = doc->context();
    cairo_rectangle(cr, g.x(11), g.lineTop(3), 30 * g.advance, g.pitch);
    cairo_fill(cr);
    doc->drawText(3, 1, "SCORES");
    doc->drawText(5, 11, "\xDB\xDB\xDB 3 OF 4");
    doc->endPage();
    doc->addPrintedPage({"AFTER THE CHART"});
    ASSERT_TRUE(doc->finish(bytes, error)) << error;
    const std::string path = save(bytes);
    EXPECT_EQ(pdfPageCount(path), 2);
    EXPECT_EQ(pageText(path, g, 1), "SCORES\n\n          \u2588\u2588\u2588 3 OF 4\n");
    EXPECT_EQ(pageText(path, g, 2), "AFTER THE CHART\n");
}

TEST(PaperSize, LibpaperNamesThePaperAndA4IsTheDefault) {
    // Names match in either case. The ASSERT keeps the lines below from reading an empty optional.
    ASSERT_TRUE(paperSizeNamed("Letter"));
    EXPECT_EQ(paperSizeNamed("Letter")->width, 612);
    EXPECT_EQ(paperSizeNamed("letter")->height, 792);
    EXPECT_FALSE(paperSizeNamed("no-such-paper"));
    EXPECT_EQ(systemPaperSize("letter").paper->name, "letter");
    EXPECT_FALSE(systemPaperSize("bogus").paper);
    // An unknown name gives no paper, but the name comes back so that a caller can report it.
    EXPECT_EQ(systemPaperSize("bogus").name, "bogus");

    const char* saved = std::getenv("PAPERCONF");
    // Copied at once, because setenv may invalidate the text that getenv points to. After that,
    // saved only tells whether the variable was set.
    const std::string before = saved ? saved : "";
    // With a configuration file that does not exist and no PAPERSIZE, the machine's own settings
    // cannot decide the result.
    setenv("PAPERCONF", "/nonexistent/papersize", 1);
    unsetenv("PAPERSIZE");
    const SystemPaper none = systemPaperSize("");
    ASSERT_TRUE(none.paper);
    EXPECT_EQ(none.paper->name, "a4");
    EXPECT_NEAR(none.paper->width, 595.276, 1e-3);
    // The file is still missing, so the change from a4 to letter comes from this variable alone.
    setenv("PAPERSIZE", "letter", 1);
    EXPECT_EQ(systemPaperSize("").paper->name, "letter");
    unsetenv("PAPERSIZE");
    // A variable that was set but empty is put back as empty, and one that was not set is removed
    // again.
    if (saved)
        setenv("PAPERCONF", before.c_str(), 1);
    else
        unsetenv("PAPERCONF");
}

}  // namespace
}  // namespace marvent
