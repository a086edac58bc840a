// PDFs made by the helpers, which alone link their libraries: printed pages by marvent-text-pdf
// (helpers/text_pdf.cpp, fontconfig and libdeflate: pdf/text_pdf.h), the grade report by marvent-pdf
// (helpers/pdf.cpp, cairo). marvent sends the helper what to set and takes the document's bytes back.
//
// What travels on the helper's standard input is a series of frames, each its length (8 bytes) and a
// WireWriter's bytes: first the kind ("pages" or "report") and the PdfInfo; then, for pages, one frame a
// printed page (its lines, without the blanks that end them), for a report one frame of the figures. The
// helper answers "R" as soon as the document is made (the font found), and when its input ends writes the
// PDF after it; a failure is its reason on standard error and exit status 1.
//
// A set ("set", the PdfInfo of its paper and the threads asked for, 0 for all the cores but two) is
// documents of one paper, each one frame (its PdfInfo and its pages): the font is set up once while the first
// document comes, and after the answer each one's PDF comes back as a frame, in the order they were sent, its
// pages compressed on the threads.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/pdf_info.h"
#include "quiz/page_layout.h"
#include "quizfile/helper_process.h"
#include "quizfile/helper_wire.h"

namespace marvent {

// A PDF of printed pages, set as PdfDocument::addPrintedPage sets them (pdf/text_pdf.h).
class PdfPages {
  public:
    // Nothing, and the reason in `error`, when the document cannot be made (the font missing);
    // HelperUnavailable when marvent-text-pdf is.
    static std::unique_ptr<PdfPages> create(const PdfInfo& info, std::string& error);

    void addPrintedPage(const std::vector<std::string>& lines);
    void addPrintedPages(const std::vector<PrintedPage>& pages);
    // Ends the document: its bytes, or false and the reason.
    bool finish(std::string& bytes, std::string& error);

  private:
    explicit PdfPages(std::unique_ptr<HelperProcess> helper) : helper_(std::move(helper)) {}
    std::unique_ptr<HelperProcess> helper_;
};

// A document of a set built in the frame it travels in, a page at a time as the pages are laid out.
class PdfSetDocument {
  public:
    // `expected`: about how many bytes its pages take on the wire (storage set aside at once; an
    // over-estimate costs only address space).
    explicit PdfSetDocument(const PdfInfo& info, std::size_t expected = 0);
    void addPage(const std::vector<std::string>& lines);

  private:
    friend class PdfSet;
    WireWriter frame_;
    std::size_t countAt_ = 0;  // where the number of pages goes
    std::int64_t pages_ = 0;
};

// PDFs of printed pages made as a set by one helper, in parallel; each document's bytes are the same as
// PdfPages would make, whatever the number of threads.
class PdfSet {
  public:
    // A set of documents on `paper`, their pages compressed on `threads` threads (0: all the cores but
    // two): nothing, and the reason, as PdfPages::create. The helper's answer is taken with the first
    // document, so that it finds its font while the caller lays out the pages.
    static std::unique_ptr<PdfSet> create(const PaperSize& paper, int threads, std::string& error);
    // Sends a document to be drawn: the pages of `first`, then those of `second`.
    void add(const PdfInfo& info, const std::vector<PrintedPage>& first,
             const std::vector<PrintedPage>& second = {});
    // Sends a document built page by page.
    void add(PdfSetDocument document);
    // Documents sent whose bytes have not been taken.
    int waiting() const { return sent_ - taken_; }
    // The next document's bytes, in the order sent; false and the reason when the helper failed.
    bool next(std::string& bytes, std::string& error);
    // Whether the next document's bytes have come already, so that next would not wait.
    bool ready() const;
    // No more documents come: the helper ends on its own once it has written those sent.
    void endInput() { helper_->endInput(); }
    // Lets the helper end on its own once every document's bytes are taken (otherwise it is stopped).
    void end();

  private:
    explicit PdfSet(std::unique_ptr<HelperProcess> helper) : helper_(std::move(helper)) {}
    std::unique_ptr<HelperProcess> helper_;
    int sent_ = 0, taken_ = 0;
    bool answered_ = false;  // the helper's "R" taken
};

// The threads a set is asked to draw with: MARVENT_PDF_THREADS (`setting`) when it is a number from 1 to
// 64, kept for tests that compare the bytes of one thread and of several; else 0, all the cores but two.
int pdfThreadsSetting(const std::string& setting);

// HelperUnavailable when a PDF helper is missing: for a command to ask before it changes anything.
void requirePdfHelper();

// The helper's side: the next frame's body from standard input (false at its end, or a frame cut short),
// and bytes written whole to standard output (false when they cannot be).
bool readPdfFrame(std::string& body);
bool writePdfOutput(std::string_view bytes);
// The helper's side and marvent's: a frame of `body`, and the PdfInfo in a frame.
std::string pdfFrame(std::string_view body);
void writePdfInfo(WireWriter& out, const PdfInfo& info);
PdfInfo readPdfInfo(WireReader& in);
// Starts the helper of a document of `kind`, `more` after the PdfInfo in its first frame, and waits for its
// answer when `wait`: nothing, and the reason, when it cannot make one.
std::unique_ptr<HelperProcess> startPdfHelper(const char* kind, const PdfInfo& info, std::string& error,
                                              const std::string& more = {}, bool wait = true);
// The end of a document of `kind` made by its helper: its bytes, or false and the reason.
bool finishPdfHelper(HelperProcess& helper, std::string& bytes, std::string& error, const char* kind);

}  // namespace marvent
