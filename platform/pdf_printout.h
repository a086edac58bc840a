// A printer destination whose name ends in ".pdf": the printed lines are collected page by page (a page
// ends at the layout's page break and at a new sheet) and set as a PDF. The document goes through the
// whole-file replace: written beside the named file as NAME.new, synced and renamed over it when the run
// ends, so a reader never sees half a document; a run ended early (F10) leaves the pages printed so far
// as a complete PDF. The pages are set by the helper marvent-pdf (pdf/pdf_helper.h), each sent as it
// ends; a missing helper is a printer not available, as a missing font is.
#pragma once

#include <memory>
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
    // the document's (UTF-8). 0 or the printer error code.
    ErrorCode open(const std::string& title);
    bool isOpen() const { return doc_ != nullptr; }
    void write(std::string_view bytes);  // code page 437 characters of the current line
    void lineEnd();
    void endPage();
    // Sets the last page, writes the document and renames it into place. 0 or the printer error code.
    ErrorCode finish();
    // Ends a run without a document: the temporary file is removed.
    void abandon();

  private:
    std::string path_;    // as named
    std::string target_;  // the file the document replaces (symbolic links followed)
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<WholeFileReplace> replace_;
    std::unique_ptr<PdfPages> doc_;
    std::vector<std::string> page_;
    std::string line_;
    bool lineOpen_ = false;
};

}  // namespace marvent
