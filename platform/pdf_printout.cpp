#include "platform/pdf_printout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "console/fatal_error.h"
#include "formats/pdf_document.h"

namespace marvent {

namespace {

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n > 0)
            bytes.remove_prefix(static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR))
            return false;
    }
    return true;
}

bool syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

bool isPdfDestination(std::string_view name) {
    return !name.starts_with('|') && hasPdfExtension(name);
}

PdfPrintout::PdfPrintout(std::string path) : path_(std::move(path)) {}

PdfPrintout::~PdfPrintout() {
    abandon();
}

int PdfPrintout::open(const std::string& title) {
    const SystemPaper paper = systemPaperSize("");
    if (!paper.paper) return error::kDeviceUnavailable;
    bool valid = true;
    std::optional<std::int64_t> date = sourceDateEpoch(environment("SOURCE_DATE_EPOCH"), valid);

    // The file the document replaces: the named one, or the file a symbolic link names; nothing else.
    struct stat st {};
    target_ = path_;
    mode_t mode = 0;
    if (lstat(path_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            char resolved[PATH_MAX];
            if (!realpath(path_.c_str(), resolved) || stat(resolved, &st) != 0)
                return error::kDeviceUnavailable;
            target_ = resolved;
        }
        if (!S_ISREG(st.st_mode)) return error::kDeviceUnavailable;
        mode = st.st_mode & 07777;
    }
    temporary_ = target_ + ".new";
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) return error::kDeviceUnavailable;
    if (mode) (void)fchmod(fd_, mode);

    std::string reason;
    doc_ = PdfDocument::create({*paper.paper, title, date}, reason);
    if (!doc_) {
        abandon();
        return error::kDeviceUnavailable;
    }
    page_.clear();
    line_.clear();
    lineOpen_ = false;
    return 0;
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

int PdfPrintout::finish() {
    if (!doc_) return 0;
    endPage();
    std::string bytes, reason;
    const bool made = doc_->finish(bytes, reason);
    doc_.reset();
    bool ok = made && writeAll(fd_, bytes) && fsync(fd_) == 0;
    if (::close(fd_) != 0 && errno != EINTR) ok = false;
    fd_ = -1;
    ok = ok && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        (void)::unlink(temporary_.c_str());
        return error::kDeviceFault;
    }
    (void)syncDirectory(directoryOf(target_));
    return 0;
}

void PdfPrintout::abandon() {
    doc_.reset();
    page_.clear();
    line_.clear();
    lineOpen_ = false;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        (void)::unlink(temporary_.c_str());
    }
}

}  // namespace marvent
