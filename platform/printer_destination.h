// Where the printer stream goes: a file or a device named by a path, or a command that reads the stream
// on its standard input ("|lp"). The destination is opened when a print run sends its first byte and let
// go when the run ends; a regular file is replaced by each run. Files and commands receive UTF-8 text
// (the code page 437 glyphs, CR LF line ends, no control code from the printed data); a character device
// receives the code page 437 bytes as they are.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "console/services.h"

namespace marvent {

inline constexpr const char* kDefaultPrinterFile = "PRINTOUT.TXT";

class PrinterDestination : public PrinterSink {
public:
    // `destination`: a path, or "|" and a shell command; empty for PRINTOUT.TXT in the current directory.
    explicit PrinterDestination(std::string destination);
    ~PrinterDestination() override;
    PrinterDestination(const PrinterDestination&) = delete;
    PrinterDestination& operator=(const PrinterDestination&) = delete;

    int write(std::string_view bytes) override;
    int flush() override;
    int finishRun() override;

private:
    int open();
    int openCommand(const std::string& command);
    int openPath(const std::string& path);
    int send();
    int close();
    void translate(std::string_view bytes);
    void putDataByte(std::uint8_t b);

    std::string destination_;
    int fd_ = -1;
    pid_t child_ = -1;
    bool raw_ = false;        // a character device: code page 437 bytes as they are
    bool failed_ = false;     // this run already reported a failure
    bool pendingCR_ = false;  // a CR whose LF may come with the next write
    std::string buffer_;
};

}  // namespace marvent
