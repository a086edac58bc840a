/*
 * Fills a PdfInfo from the environment. pdfSettings asks for the PDF helper and then leaves the
 * rest to pdfPaperAndDate, which reads the date through sourceDateSetting.
 */
#include "commands/pdf_settings.h"

#include "pdf/pdf_helper.h"

namespace marvent {

bool pdfSettings(CommandContext& context, Diagnostics& diagnostics, const std::string& title, PdfInfo& info) {
    requirePdfHelper();
    return pdfPaperAndDate(context, diagnostics, title, info);
}

bool pdfPaperAndDate(CommandContext& context, Diagnostics& diagnostics, const std::string& title,
                     PdfInfo& info) {
    // Faults are gathered here rather than returned at once, so a bad paper and a bad date are
    // both told in one run; on false `info` may be partly filled.
    bool ok = true;
    const SystemPaper paper = systemPaperSize(context.environment("PAPERSIZE"));
    if (paper.paper)
        info.paper = *paper.paper;
    else {
        diagnostics.error("unknown paper size '" + paper.name + "' (PAPERSIZE or the system's paper file)");
        ok = false;
    }
    if (!sourceDateSetting(context, diagnostics, info.date)) ok = false;
    info.title = title;
    return ok;
}

bool sourceDateSetting(CommandContext& context, Diagnostics& diagnostics, std::optional<std::int64_t>& date) {
    const std::string epoch = context.environment("SOURCE_DATE_EPOCH");
    bool valid = true;
    // `date` is assigned before `valid` is looked at, so it is not to be relied on after false.
    date = sourceDateEpoch(epoch, valid);
    if (!valid) diagnostics.error("SOURCE_DATE_EPOCH is not a number of seconds since 1970: '" + epoch + "'");
    return valid;
}

}  // namespace marvent
