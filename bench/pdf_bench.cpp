// The printout of a 200-question test and its key (34 test pages and 5 key pages), as the PDF that
// `marvent print -o test.pdf` writes beside the text that it writes to standard output, in one run: the
// layout, the font, every page set and the document made in memory. Reports the PDF's bytes and its
// embedded font subsets.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "commands/print_command.h"
#include "pdf/pdf_document.h"
#include "quiz/page_layout.h"

namespace marvent {
namespace {

constexpr int kQuestions = kPrintedTestQuestions;

// Questions as a teacher writes them: a stem of two lines, five choices, one line blank; some with the
// code page's letters beyond ASCII and box characters, which go into a second subset of the font.
std::vector<Question> questions() {
    std::vector<Question> qs(kQuestions);
    for (int n = 1; n <= kQuestions; ++n) {
        Question& q = qs[n - 1];
        const std::string k = std::to_string(n);
        q.setLine(1, "Which of the following statements about the subject of question " + k + " is true,");
        q.setLine(2, n % 4 == 0 ? "consid\x82rant le r\x82sum\x82 \xC4\xC4 \xDA\xC4\xBF \xB0\xB1\xB2\xDB"
                                : "given what was said in class?");
        q.setLine(3, "A. The first choice, which is right only when " + k + " is even");
        q.setLine(4, "B. The second choice");
        q.setLine(5, "C. The third choice, a little longer than the others on purpose");
        q.setLine(6, "D. All of the above");
        q.setLine(7, "E. None of the above");
        q.answer = std::string(1, static_cast<char>('A' + n % 5));
        q.masterNumber = static_cast<std::int16_t>(kQuestions + 1 - n);
    }
    return qs;
}

const TestHeading kHeading{"ALGEBRA 2, MIDTERM", ""};

void BM_TextPrintout(benchmark::State& state) {
    const std::vector<Question> qs = questions();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = printoutText(layoutTest(qs, kHeading), layoutKey(qs), PrintWhat::Both);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TextPrintout)->Unit(benchmark::kMillisecond);

void BM_PdfPrintout(benchmark::State& state) {
    const std::vector<Question> qs = questions();
    const PdfInfo info{*paperSizeNamed("a4"), "ALGEBRA 2, MIDTERM", 1700000000};
    std::string pdf;
    int pages = 0;
    for (auto _ : state) {
        std::string error;
        auto doc = PdfDocument::create(info, error);
        if (!doc) {
            state.SkipWithError(error.c_str());
            return;
        }
        doc->addPrintedPages(layoutTest(qs, kHeading));
        doc->addPrintedPages(layoutKey(qs));
        pages = doc->pages();
        if (!doc->finish(pdf, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(pdf.size());
    state.counters["pages"] = pages;
    state.counters["font_programs"] = 0;
    for (std::size_t at = pdf.find("/FontFile2"); at != std::string::npos;
         at = pdf.find("/FontFile2", at + 1))
        state.counters["font_programs"] += 1;
}
BENCHMARK(BM_PdfPrintout)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvent

BENCHMARK_MAIN();
