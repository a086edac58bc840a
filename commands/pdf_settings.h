// What a command's PDFs take from the environment: the paper (PAPERSIZE, else libpaper's system paper,
// A4 when none is named) and the documents' dates (SOURCE_DATE_EPOCH).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "pdf/pdf_info.h"

namespace marvent {

// Fills `info` with the paper, the dates and `title`; false, with every fault told, for an unknown paper
// or a malformed SOURCE_DATE_EPOCH. Without SOURCE_DATE_EPOCH the date stays unset. HelperUnavailable when
// marvent-text-pdf or marvent-pdf, which make the PDFs, is missing.
bool pdfSettings(CommandContext& context, Diagnostics& diagnostics, const std::string& title, PdfInfo& info);
// The same for a helper that draws its PDFs itself (marvent-sheets, marvent-scan): no PDF helper needed.
bool pdfPaperAndDate(CommandContext& context, Diagnostics& diagnostics, const std::string& title,
                     PdfInfo& info);

// SOURCE_DATE_EPOCH's date in `date` (unset when it is not set); false, with the fault told, for a
// malformed one.
bool sourceDateSetting(CommandContext& context, Diagnostics& diagnostics, std::optional<std::int64_t>& date);

}  // namespace marvent
