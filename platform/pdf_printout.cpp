#include "platform/pdf_printout.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "console/fatal_error.h"
#include "pdf/pdf_helper.h"

namespace marvent {

namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

bool isPdfDestination(std::string_view name) {
    return !name.starts_with('|') && hasPdfExtension(name);
}

PdfPrintout::PdfPrintout(std::string path) : path_(std::move(path)) {}

PdfPrintout::~PdfPrintout() {
    abandon();
}

ErrorCode PdfPrintout::open(const std::string& title) {
    const SystemPaper paper = systemPaperSize("");
    if (!paper.paper) return ErrorCode::DeviceUnavailable;
    bool valid = true;
    const std::optional<std::int64_t> date = sourceDateEpoch(environment("SOURCE_DATE_EPOCH"), valid);

    // The file the document replaces: a regular file or none, where symbolic links lead.
    files_ = openWorkingDirectory(".");
    struct stat st {};
    if (files_->resolve(path_, target_) != 0) return ErrorCode::DeviceUnavailable;
    if (stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return ErrorCode::DeviceUnavailable;
    replace_ = std::make_unique<WholeFileReplace>(*files_);
    if (replace_->start(target_)) {
        replace_.reset();
        return ErrorCode::DeviceUnavailable;
    }
    std::string reason;
    try {
        doc_ = PdfPages::create({*paper.paper, title, date}, reason);
    } catch (const HelperUnavailable&) {
        doc_.reset();
    }
    if (!doc_) {
        abandon();
        return ErrorCode::DeviceUnavailable;
    }
    page_.clear();
    line_.clear();
    lineOpen_ = false;
    return ErrorCode::None;
}

void PdfPrintout::write(std::string_view bytes) {
    line_ += bytes;
    lineOpen_ = true;
}

void PdfPrintout::lineEnd() {
    page_.push_back(std::move(line_));
    line_.clear();
    lineOpen_ = false;
}

void PdfPrintout::endPage() {
    if (!doc_) return;
    if (lineOpen_) lineEnd();
    if (!page_.empty()) doc_->addPrintedPage(page_);
    page_.clear();
}

ErrorCode PdfPrintout::finish() {
    if (!doc_) return ErrorCode::None;
    endPage();
    std::string bytes, reason;
    const bool made = doc_->finish(bytes, reason);
    doc_.reset();
    int e = made ? 0 : EIO;
    if (e == 0) e = replace_->file().file().writeAt(0, std::span<const char>(bytes.data(), bytes.size()));
    // The permissions and owner of the document it replaces, or those of a new file.
    FileAttributes attributes;
    RecordFile placed;
    std::unique_ptr<File> old;
    if (e == 0 && files_->openExisting(target_, LockKind::Shared, old) == 0) {
        placed = RecordFile(target_, std::move(old));
        e = placed.file().attributes(attributes);
    } else if (e == 0) {
        e = replace_->file().file().attributes(attributes);
        attributes.mode = 0644;
    }
    if (e == 0) e = replace_->commit(attributes, placed).error;
    if (placed.isOpen()) (void)placed.close();
    abandon();
    return e == 0 ? ErrorCode::None : ErrorCode::DeviceFault;
}

void PdfPrintout::abandon() {
    doc_.reset();
    page_.clear();
    line_.clear();
    lineOpen_ = false;
    if (replace_) (void)replace_->abandon();
    replace_.reset();
    files_.reset();
}

}  // namespace marvent
