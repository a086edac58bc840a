/*
 * Exchanges PDF work with helper programs over their standard input and output, in frames of an
 * 8-byte length and a body. A head frame names the kind of document and its PdfInfo; the pages or
 * documents follow. PdfPages sends one document page by page and takes the answer whole at the
 * end, while PdfSet sends many documents and takes each PDF as it comes. A good answer begins with
 * "R"; otherwise the reason comes from the helper's standard error. readPdfFrame, readPdfInfo and
 * writePdfOutput are the same exchange seen from the helper's side.
 */
#include "pdf/pdf_helper.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace marvent {

namespace {

// The helper of a kind of document: printed pages alone are written by marvent-text-pdf, a report drawn
// by marvent-pdf.
const char* helperOf(std::string_view kind) {
    return kind == "report" ? "pdf" : "text-pdf";
}

// Reads exactly `count` bytes from standard input; false at its end.
bool readInput(std::string& into, std::size_t count) {
    into.resize(count);
    std::size_t got = 0;
    while (got < count) {
        // One read may bring only part of the bytes, so it goes on until all are there; an
        // interrupted read is tried again.
        const ssize_t n = ::read(STDIN_FILENO, into.data() + got, count - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

// The helper's reason on its standard error, without its line end; a reason of its own when it gave none.
std::string helperReason(const HelperResult& r, std::string_view kind) {
    std::string reason = r.error;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    if (reason.empty())
        reason = std::string("marvent-") + helperOf(kind) + " ended with status " + std::to_string(r.status);
    return reason;
}

// A printed page's lines, each without the blanks that end it: they are not set, and most lines of a page
// end in a run of them (passed over eight at a time).
void writeLines(WireWriter& out, const std::vector<std::string>& lines) {
    // Blank lines are counted and sent as empty texts, so that the lines below them keep their
    // place.
    out.number(static_cast<std::int64_t>(lines.size()));
    for (const std::string& line : lines) {
        // A line of 80 with 10 characters of text goes from 80 to 16 in eight steps of 8, then to
        // 10 one blank at a time.
        std::size_t n = line.size();
        while (n >= 8 && std::memcmp(line.data() + n - 8, "        ", 8) == 0) n -= 8;
        while (n > 0 && line[n - 1] == ' ') --n;
        out.text(std::string_view(line).substr(0, n));
    }
}

}  // namespace

void requirePdfHelper() {
    for (const char* name : {"pdf", "text-pdf"})
        if (helperPath(name).empty()) throw HelperUnavailable(helperMissing(name));
}

bool readPdfFrame(std::string& body) {
    std::string length;
    if (!readInput(length, 8)) return false;
    WireReader r(length);
    const std::int64_t n = r.number();
    // A negative length is refused before it could turn into a huge size. The end of the input and
    // a frame cut short both give false.
    return n >= 0 && readInput(body, static_cast<std::size_t>(n));
}

bool writePdfOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0)
            bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

std::string pdfFrame(std::string_view body) {
    WireWriter w;
    w.text(body);
    return w.take();
}

// The order here is the format: readPdfInfo must read the same fields in the same order. The date
// always takes two numbers, so no date (0, 0) differs from a date of 0 (1, 0).
void writePdfInfo(WireWriter& out, const PdfInfo& info) {
    out.text(info.paper.name);
    out.real(info.paper.width);
    out.real(info.paper.height);
    out.text(info.title);
    out.number(info.date ? 1 : 0);
    out.number(info.date.value_or(0));
}

PdfInfo readPdfInfo(WireReader& in) {
    PdfInfo info;
    info.paper.name = in.text();
    info.paper.width = in.real();
    info.paper.height = in.real();
    info.title = in.text();
    const bool dated = in.number() != 0;
    // Read even when there is no date, or whatever follows in the frame would be read from the
    // wrong place.
    const std::int64_t date = in.number();
    if (dated) info.date = date;
    return info;
}

std::unique_ptr<HelperProcess> startPdfHelper(const char* kind, const PdfInfo& info, std::string& error,
                                              const std::string& more, bool wait) {
    auto helper = startHelper(helperOf(kind), {});
    WireWriter head;
    head.text(kind);
    writePdfInfo(head, info);
    // `more` goes inside the head frame, after the info. With `wait`, the first byte of output is
    // awaited as well, so that a helper that fails at its start is reported here and not at a
    // later call.
    if (!helper->send(pdfFrame(head.bytes() + more)) || (wait && !helper->awaitOutput(1))) {
        error = helperReason(helper->finish(), kind);
        return nullptr;
    }
    return helper;
}

bool finishPdfHelper(HelperProcess& helper, std::string& bytes, std::string& error, const char* kind) {
    HelperResult r = helper.finish();
    // Both are needed: a status of 0 and the leading "R", which is cut off the bytes handed on.
    if (r.status != 0 || r.output.empty() || r.output[0] != 'R') {
        error = helperReason(r, kind);
        return false;
    }
    bytes = r.output.substr(1);
    return true;
}

std::unique_ptr<PdfPages> PdfPages::create(const PdfInfo& info, std::string& error) {
    auto helper = startPdfHelper("pages", info, error);
    if (!helper) return nullptr;
    return std::unique_ptr<PdfPages>(new PdfPages(std::move(helper)));
}

void PdfPages::addPrintedPage(const std::vector<std::string>& lines) {
    WireWriter page;
    writeLines(page, lines);
    // A helper that stopped reading has failed; finish tells why.
    (void)helper_->send(pdfFrame(page.bytes()));
}

void PdfPages::addPrintedPages(const std::vector<PrintedPage>& pages) {
    for (const PrintedPage& page : pages) addPrintedPage(page.lines);
}

bool PdfPages::finish(std::string& bytes, std::string& error) {
    return finishPdfHelper(*helper_, bytes, error, "pages");
}

std::unique_ptr<PdfSet> PdfSet::create(const PaperSize& paper, int threads, std::string& error) {
    WireWriter more;
    more.number(threads);
    // The head needs only the paper and the number of threads, as each document brings its own
    // title and date. It does not wait, so a failed start shows in next.
    auto helper = startPdfHelper("set", {paper, "", 0}, error, more.bytes(), false);
    if (!helper) return nullptr;
    return std::unique_ptr<PdfSet>(new PdfSet(std::move(helper)));
}

PdfSetDocument::PdfSetDocument(const PdfInfo& info, std::size_t expected) {
    // The frame made in place: its length and the number of pages, both set once the pages are written.
    frame_.reserve(64 + info.title.size() + expected);
    frame_.number(0);
    writePdfInfo(frame_, info);
    countAt_ = frame_.bytes().size();
    frame_.number(0);
}

void PdfSetDocument::addPage(const std::vector<std::string>& lines) {
    writeLines(frame_, lines);
    ++pages_;
}

void PdfSet::add(const PdfInfo& info, const std::vector<PrintedPage>& first,
                 const std::vector<PrintedPage>& second) {
    // An upper bound for the frame's size: 8 for each page's line count, and 8 and the text for
    // each line. Lines of 80 and 10 characters make 8 + 88 + 18 = 114; cutting trailing blanks
    // only makes it less.
    std::size_t most = 0;
    for (const auto* pages : {&first, &second})
        for (const PrintedPage& page : *pages) {
            most += 8;
            for (const std::string& line : page.lines) most += 8 + line.size();
        }
    PdfSetDocument doc(info, most);
    for (const auto* pages : {&first, &second})
        for (const PrintedPage& page : *pages) doc.addPage(page.lines);
    add(std::move(doc));
}

void PdfSet::add(PdfSetDocument document) {
    std::string frame = document.frame_.take();
    WireWriter number;
    // The length does not count itself: a frame of 500 bytes begins with 492. Both numbers replace
    // 8 bytes with 8, so countAt_ still points at the page count.
    number.number(static_cast<std::int64_t>(frame.size() - 8));
    frame.replace(0, 8, number.bytes());
    number = WireWriter();
    number.number(document.pages_);
    frame.replace(document.countAt_, 8, number.bytes());
    // A helper that stopped reading has failed; next tells why.
    (void)helper_->send(frame);
    ++sent_;
}

bool PdfSet::next(std::string& bytes, std::string& error) {
    std::string length;
    // The "R" comes once for the whole set, before the first document; after it each PDF is its
    // length and its bytes. Any failure, or a call with nothing left to take, finishes the helper
    // and gives its reason.
    if (!answered_ && helper_->take(1, length)) answered_ = length == "R";
    if (answered_ && taken_ < sent_ && helper_->take(8, length)) {
        WireReader r(length);
        const std::int64_t n = r.number();
        if (n >= 0 && helper_->take(static_cast<std::size_t>(n), bytes)) {
            ++taken_;
            return true;
        }
    }
    error = helperReason(helper_->finish(), "set");
    return false;
}

bool PdfSet::ready() const {
    std::string_view come = helper_->collected();
    // Looks at what has come without taking it, so an "R" not yet taken is stepped over. A PDF of
    // 100 bytes is ready at 109 bytes the first time and at 108 later.
    if (!answered_) come.remove_prefix(std::min<std::size_t>(come.size(), 1));
    if (taken_ == sent_ || come.size() < 8) return false;
    WireReader r(come.substr(0, 8));
    const std::int64_t n = r.number();
    return n >= 0 && come.size() - 8 >= static_cast<std::uint64_t>(n);
}

void PdfSet::end() {
    // With documents still to be taken, nothing is done here.
    if (taken_ == sent_) (void)helper_->finish();
}

int pdfThreadsSetting(const std::string& setting) {
    int n = 0;
    for (char c : setting) {
        // Checking n before it grows keeps it below 650, so a long row of digits cannot overflow.
        // "64" gives 64; "65", "4x" and an empty setting give 0.
        if (c < '0' || c > '9' || n > 64) return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 64 ? n : 0;
}

}  // namespace marvent
