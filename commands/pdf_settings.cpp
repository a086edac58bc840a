#include "commands/pdf_settings.h"

#include "pdf/pdf_helper.h"

namespace marvent {

bool pdfSettings(CommandContext& context, Diagnostics& diagnostics, const std::string& title, PdfInfo& info) {
    requirePdfHelper();
    return pdfPaperAndDate(context, diagnostics, title, info);
}

bool pdfPaperAndDate(CommandContext& context, Diagnostics& diagnostics, const std::string& title,
                     PdfInfo& info) {
    std::vector<std::string> errors;
    const bool ok = readPdfSettings(context.environment("PAPERSIZE"),
                                    context.environment("SOURCE_DATE_EPOCH"), info, errors);
    for (const std::string& e : errors) diagnostics.error(e);
    info.title = title;
    return ok;
}

bool sourceDateSetting(CommandContext& context, Diagnostics& diagnostics, std::optional<std::int64_t>& date) {
    std::string error;
    const bool valid = readSourceDate(context.environment("SOURCE_DATE_EPOCH"), date, error);
    if (!valid) diagnostics.error(error);
    return valid;
}

}  // namespace marvent
