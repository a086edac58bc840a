// What a PDF is made for: its paper, title and dates, and the names and settings that ask for one. Light:
// marvent reads these itself and leaves the drawing to the helper marvent-pdf (pdf/pdf_helper.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace marvent
