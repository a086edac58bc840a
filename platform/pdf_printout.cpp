/*
 * Prints a quiz as a PDF and its answer key as a second one. Text from write() gathers in line_,
 * lineEnd() moves it to page_, and endPage() hands the page to the document of the current part.
 * open() starts the test and startKey() switches to the key. Both are written as new files that
 * replace the old ones only in finish(); abandon() drops what is unfinished and resets the state.
 */
#include "platform/pdf_printout.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "commands/output_file.h"
#include "console/fatal_error.h"
#include "pdf/pdf_helper.h"
#include "quiz/page_layout.h"
#include "quizfile/quiz_file.h"

namespace marvent {

namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

bool isPdfDestination(std::string_view name) {
    // A name that starts with '|' is not a PDF destination, even if it ends like one.
    return !name.starts_with('|') && hasPdfExtension(name);
}

PdfPrintout::PdfPrintout(std::string path) {
    // The key's name is derived before path is moved from.
    key_.path = keyFileName(path);
    test_.path = std::move(path);
}

PdfPrintout::~PdfPrintout() {
    abandon();
}

ErrorCode PdfPrintout::openPart(Part& part, const std::string& title) {
    const SystemPaper paper = systemPaperSize("");
    if (!paper.paper) return ErrorCode::DeviceUnavailable;
    // The file the document replaces: a regular file or none, where symbolic links lead.
    struct stat st {};
    if (files_->resolve(part.path, part.target) != 0) return ErrorCode::DeviceUnavailable;
    // A missing file is fine, but an existing one that is not regular, such as a directory or
    // device, is refused.
    if (stat(part.target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return ErrorCode::DeviceUnavailable;
    // Never the question file.
    FileIdentity printout, quiz;
    // Compared by file identity, not by name, so another name for the question file is caught as
    // well.
    if (files_->identify(part.target, printout) == 0 && files_->identify(kQuizFileName, quiz) == 0 &&
        printout.sameFileAs(quiz))
        return ErrorCode::DeviceUnavailable;
    part.replace = std::make_unique<WholeFileReplace>(*files_);
    // A nonzero result is an error.
    if (part.replace->start(part.target)) {
        part.replace.reset();
        return ErrorCode::DeviceUnavailable;
    }
    std::string reason;
    try {
        // If this fails, the replace is already started; open() and startKey() clean it up through
        // abandon().
        part.doc = PdfPages::create({*paper.paper, title, date_}, reason);
    } catch (const HelperUnavailable&) {
        part.doc.reset();
    }
    return part.doc ? ErrorCode::None : ErrorCode::DeviceUnavailable;
}

ErrorCode PdfPrintout::open(const std::string& title, const std::string& subject) {
    bool valid = true;
    date_ = sourceDateEpoch(environment("SOURCE_DATE_EPOCH"), valid);
    files_ = openWorkingDirectory(".");
    title_ = title;
    // The key is dated by SOURCE_DATE_EPOCH, else by the question file's last change, else today.
    std::int64_t keyDate = date_.value_or(static_cast<std::int64_t>(std::time(nullptr)));
    struct stat quiz {};
    if (!date_ && stat(kQuizFileName, &quiz) == 0) keyDate = quiz.st_mtime;
    keyHeading_ = answerKeyHeading({subject, 0, calendarDate(keyDate)});
    if (const ErrorCode code = openPart(test_, title); code != ErrorCode::None) {
        abandon();
        return code;
    }
    current_ = &test_;
    page_.clear();
    line_.clear();
    lineOpen_ = false;
    return ErrorCode::None;
}

void PdfPrintout::write(std::string_view bytes) {
    line_ += bytes;
    // Set even for empty bytes, so that endPage() knows a line was begun.
    lineOpen_ = true;
}

void PdfPrintout::lineEnd() {
    page_.push_back(std::move(line_));
    line_.clear();
    lineOpen_ = false;
}

void PdfPrintout::endPage() {
    if (!current_) return;
    // A last line without a line end is still printed. A page with no lines is not added, so
    // calling this twice makes no blank page.
    if (lineOpen_) lineEnd();
    if (!page_.empty()) current_->doc->addPrintedPage(page_);
    page_.clear();
}

ErrorCode PdfPrintout::startKey() {
    if (!current_) return ErrorCode::None;
    endPage();
    // A second call only ends the page. If the key cannot be opened, the test is abandoned with it
    // and neither file is replaced.
    if (current_ == &key_) return ErrorCode::None;
    if (const ErrorCode code = openPart(key_, title_.empty() ? "KEY" : title_ + ", KEY");
        code != ErrorCode::None) {
        abandon();
        return code;
    }
    current_ = &key_;
    // The heading becomes the first lines of the key's first page.
    page_ = keyHeading_;
    return ErrorCode::None;
}

ErrorCode PdfPrintout::finishPart(Part& part) {
    std::string bytes, reason;
    const bool made = part.doc->finish(bytes, reason);
    part.doc.reset();
    int e = made ? 0 : EIO;
    if (e == 0) e = part.replace->file().file().writeAt(0, std::span<const char>(bytes.data(), bytes.size()));
    // The permissions and owner of the document it replaces, or those of a new file.
    FileAttributes attributes;
    RecordFile placed;
    std::unique_ptr<File> old;
    // The existing document is opened just for its attributes and stays open until the commit is
    // done. If it cannot be opened, the new file's own attributes are used with mode 0644.
    if (e == 0 && files_->openExisting(part.target, LockKind::Shared, old) == 0) {
        placed = RecordFile(part.target, std::move(old));
        e = placed.file().attributes(attributes);
    } else if (e == 0) {
        e = part.replace->file().file().attributes(attributes);
        attributes.mode = 0644;
    }
    if (e == 0) e = part.replace->commit(attributes, placed).error;
    if (placed.isOpen()) (void)placed.close();
    return e == 0 ? ErrorCode::None : ErrorCode::DeviceFault;
}

ErrorCode PdfPrintout::finish() {
    if (!current_) return ErrorCode::None;
    endPage();
    ErrorCode code = finishPart(test_);
    // The key is placed only after the test succeeded; if the key then fails, the new test
    // document stays in place.
    if (code == ErrorCode::None && key_.doc) code = finishPart(key_);
    abandon();
    return code;
}

void PdfPrintout::abandon() {
    for (Part* part : {&test_, &key_}) {
        // The replaces were built on *files_, so they are released before files_ is reset.
        part->doc.reset();
        if (part->replace) (void)part->replace->abandon();
        part->replace.reset();
    }
    current_ = nullptr;
    page_.clear();
    line_.clear();
    lineOpen_ = false;
    files_.reset();
}

}  // namespace marvent
