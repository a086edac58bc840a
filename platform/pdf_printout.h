// A printer destination whose name ends in ".pdf": the printed lines are collected page by page (a page
// ends at the layout's page break and at a new sheet) and set as a PDF. The answer key, which begins on a
// new sheet, goes to a document of its own beside the test's, NAME-KEY.pdf beside NAME.pdf, headed by
// "ANSWER KEY", the subject and the date, so that the test's file can be handed out. Each document goes
// through the whole-file replace: written beside its file as NAME.new, synced and renamed over it when
// the run ends, so a reader never sees half a document; a run ended early (F10) leaves the pages printed
// so far as complete PDFs. The pages are set by the helper marvent-text-pdf (pdf/pdf_helper.h), each sent
// as it ends; a missing helper is a printer not available, as a missing font is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/report_codes.h"
#include "quizfile/file_system.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

class PdfPages;

// Whether the destination `name` is a PDF: a path (not a "|command") ending in ".pdf", any case.
bool isPdfDestination(std::string_view name);

class PdfPrintout {
  public:
    explicit PdfPrintout(std::string path);
    ~PdfPrintout();  // a run not finished leaves nothing behind
    PdfPrintout(const PdfPrintout&) = delete;
    PdfPrintout& operator=(const PdfPrintout&) = delete;

    // Starts a run at its first byte: the paper (libpaper), the font and the temporary file. `title` is
    // the document's (UTF-8), `subject` the test subject (code page 437) for the key's heading. 0 or the
    // printer error code.
    ErrorCode open(const std::string& title, const std::string& subject);
    bool isOpen() const { return current_ != nullptr; }
    void write(std::string_view bytes);  // code page 437 characters of the current line
    void lineEnd();
    void endPage();
    // What follows is the answer key: it goes to the key's document. 0 or the printer error code.
    ErrorCode startKey();
    // Sets the last page, writes the documents and renames them into place. 0 or the printer error code.
    ErrorCode finish();
    // Ends a run without a document: the temporary files are removed.
    void abandon();

  private:
    // One document of the run: the file it replaces (symbolic links followed) and its new file.
    struct Part {
        std::string path;    // as named
        std::string target;  // where links lead
        std::unique_ptr<WholeFileReplace> replace;
        std::unique_ptr<PdfPages> doc;
    };
    ErrorCode openPart(Part& part, const std::string& title);
    ErrorCode finishPart(Part& part);

    std::unique_ptr<FileSystem> files_;
    Part test_, key_;
    Part* current_ = nullptr;
    std::string title_;
    std::vector<std::string> keyHeading_;
    std::vector<std::string> page_;
    std::string line_;
    bool lineOpen_ = false;
    std::optional<std::int64_t> date_;
};

}  // namespace marvent
