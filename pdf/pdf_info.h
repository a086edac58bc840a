// What a PDF is made for: its paper, title and dates, and the names and settings that ask for one. Light:
// marvent reads these itself and leaves the writing to the PDF helpers (pdf/pdf_helper.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/paper_size.h"

namespace marvent {

struct PdfInfo {
    PaperSize paper;
    std::string title;                 // UTF-8; none when empty
    std::optional<std::int64_t> date;  // creation and modification, seconds since 1970 UTC; none: now
};

// Whether a file name ends in ".pdf", in any case: the name that asks for a PDF.
bool hasPdfExtension(std::string_view name);

// SOURCE_DATE_EPOCH's value as seconds; nothing for an empty value, false in `valid` for a malformed one.
std::optional<std::int64_t> sourceDateEpoch(std::string_view value, bool& valid);

// The settings of a PDF, read once for the commands (which refuse a bad value) and the console's PDF
// printer (which takes none for a bad date, and is not available on an unknown paper). Each gives false
// and the error, in the words a command shows, for a bad value, and then leaves the setting unset.
//   `epoch`: SOURCE_DATE_EPOCH's value; empty: no date.
bool readSourceDate(std::string_view epoch, std::optional<std::int64_t>& date, std::string& error);
//   `paperSize`: PAPERSIZE's value; empty: libpaper's own search, A4 when nothing names one.
bool readPaper(std::string_view paperSize, std::optional<PaperSize>& paper, std::string& error);
// Both, into `info`, with every error.
bool readPdfSettings(std::string_view paperSize, std::string_view epoch, PdfInfo& info,
                     std::vector<std::string>& errors);

}  // namespace marvent
