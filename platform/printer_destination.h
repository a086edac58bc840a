// Where the printer stream goes: a file or a device named by a path, or a command that reads the stream
// on its standard input ("|lp"). The destination is opened when a print run sends its first byte and let
// go when the run ends; a regular file is replaced by each run. Files and commands receive UTF-8 text
// (the code page 437 glyphs, CR LF line ends, no control code from the printed data); a character device
// receives the code page 437 bytes as they are, but for the codes below 32 and 127 of the printed data,
// which reach it as blanks: only the line ends are control codes. Before the answer key a file or a
// command gets one form feed, as their paper cannot be set by hand. A name ending in ".pdf" gets a PDF of
// the test and one of the key beside it (platform/pdf_printout.h).
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>

#include "console/report_codes.h"
#include "console/services.h"
#include "platform/pdf_printout.h"

namespace marvent {

inline constexpr const char* kDefaultPrinterFile = "PRINTOUT.TXT";

class PrinterDestination : public PrinterSink {
  public:
    // `destination`: a path, or "|" and a shell command; empty for PRINTOUT.TXT in the current directory.
    explicit PrinterDestination(std::string destination);
    ~PrinterDestination() override;
    PrinterDestination(const PrinterDestination&) = delete;
    PrinterDestination& operator=(const PrinterDestination&) = delete;

    ErrorCode write(std::string_view bytes) override;
    ErrorCode lineEnd() override;
    ErrorCode flush() override;
    ErrorCode finishRun() override;
    ErrorCode beginRun(std::string_view title) override;
    ErrorCode endPage() override;
    ErrorCode newSheet() override;
    // A command is given up to 200 ms to show that it could not start, failed, or stopped reading.
    ErrorCode settle() override;

  private:
    ErrorCode open();
    ErrorCode openCommand(const std::string& command);
    ErrorCode openPath(const std::string& path);
    ErrorCode send();
    ErrorCode close();
    ErrorCode watchCommand();
    void translate(std::string_view bytes);
    ErrorCode append(std::string_view bytes, bool characters);

    std::string destination_;
    int fd_ = -1;
    pid_t child_ = -1;
    bool raw_ = false;     // a character device: code page 437 bytes as they are
    bool failed_ = false;  // this run already reported a failure
    std::string buffer_;
    std::string title_;                 // of the run, UTF-8
    std::string subject_;               // the same, code page 437
    std::unique_ptr<PdfPrintout> pdf_;  // for a name ending in ".pdf"
};

}  // namespace marvent
