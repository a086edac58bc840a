#include "pdf/pdf_info.h"

#include <charconv>

#include "formats/input_text.h"

namespace marvent {

bool hasPdfExtension(std::string_view name) {
    if (name.size() < 4) return false;
    return asciiLowered(name.substr(name.size() - 4)) == ".pdf";
}

std::optional<std::int64_t> sourceDateEpoch(std::string_view value, bool& valid) {
    valid = true;
    if (value.empty()) return std::nullopt;
    std::int64_t seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // Years 1970 to 9999: what a PDF date can say.
    if (ec != std::errc() || end != value.data() + value.size() || seconds < 0 || seconds > 253402300799) {
        valid = false;
        return std::nullopt;
    }
    return seconds;
}

bool readSourceDate(std::string_view epoch, std::optional<std::int64_t>& date, std::string& error) {
    bool valid = true;
    date = sourceDateEpoch(epoch, valid);
    if (!valid)
        error = "SOURCE_DATE_EPOCH is not a number of seconds since 1970: '" + std::string(epoch) + "'";
    return valid;
}

bool readPaper(std::string_view paperSize, std::optional<PaperSize>& paper, std::string& error) {
    SystemPaper system = systemPaperSize(paperSize);
    paper = std::move(system.paper);
    if (!paper) error = "unknown paper size '" + system.name + "' (PAPERSIZE or the system's paper file)";
    return paper.has_value();
}

bool readPdfSettings(std::string_view paperSize, std::string_view epoch, PdfInfo& info,
                     std::vector<std::string>& errors) {
    std::optional<PaperSize> paper;
    std::string error;
    if (readPaper(paperSize, paper, error))
        info.paper = *paper;
    else
        errors.push_back(error);
    if (!readSourceDate(epoch, info.date, error)) errors.push_back(error);
    return errors.empty();
}

}  // namespace marvent
