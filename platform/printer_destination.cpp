#include "platform/printer_destination.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "codepage/cp437.h"
#include "platform/signals.h"
#include "quizfile/quiz_file.h"

extern char** environ;

namespace marvent {

namespace {

constexpr std::size_t kSendAt = 8192;
constexpr std::chrono::milliseconds kCommandGrace{200};

// The shell's statuses for a command it could not find or run.
bool notStarted(int status) {
    return WIFEXITED(status) && (WEXITSTATUS(status) == 127 || WEXITSTATUS(status) == 126);
}

// Whether `st` is the terminal the program itself runs on: printing there would break the screen.
bool isOwnTerminal(const struct stat& st) {
    struct stat own {};
    if (st.st_rdev == makedev(5, 0)) return true;  // /dev/tty
    for (int fd : {STDIN_FILENO, STDOUT_FILENO})
        if (isatty(fd) && fstat(fd, &own) == 0 && S_ISCHR(own.st_mode) && own.st_rdev == st.st_rdev)
            return true;
    return false;
}

// Whether `st` is the question file (where its name leads).
bool isQuestionFile(const struct stat& st) {
    struct stat quiz {};
    return stat(kQuizFileName, &quiz) == 0 && quiz.st_dev == st.st_dev && quiz.st_ino == st.st_ino;
}

}  // namespace

PrinterDestination::PrinterDestination(std::string destination) : destination_(std::move(destination)) {
    if (destination_.empty()) destination_ = kDefaultPrinterFile;
    if (isPdfDestination(destination_)) pdf_ = std::make_unique<PdfPrintout>(destination_);
}

PrinterDestination::~PrinterDestination() {
    close();
}

ErrorCode PrinterDestination::open() {
    if (!destination_.empty() && destination_.front() == '|') return openCommand(destination_.substr(1));
    return openPath(destination_);
}

ErrorCode PrinterDestination::openPath(const std::string& path) {
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    // A link to nothing is not followed to create its target elsewhere, and the question file is never
    // a printout: both are reported as a destination that cannot be opened.
    struct stat link {};
    if (!exists && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
        return ErrorCode::DeviceUnavailable;
    if (exists && isQuestionFile(st)) return ErrorCode::DeviceUnavailable;
    if (exists && S_ISDIR(st.st_mode)) return ErrorCode::DeviceUnavailable;
    raw_ = exists && S_ISCHR(st.st_mode);
    if (raw_ && isOwnTerminal(st)) return ErrorCode::DeviceUnavailable;
    // Non-blocking only while opening: a pipe with no reader is refused instead of waited for.
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (!raw_) flags |= O_CREAT | O_TRUNC;
    fd_ = ::open(path.c_str(), flags, 0666);
    if (fd_ < 0) return ErrorCode::DeviceUnavailable;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return ErrorCode::None;
}

ErrorCode PrinterDestination::openCommand(const std::string& command) {
    raw_ = false;
    int pipeFds[2];
    if (command.find_first_not_of(" \t") == std::string::npos) return ErrorCode::DeviceUnavailable;
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return ErrorCode::DeviceUnavailable;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], STDIN_FILENO);
    // The command's own output would land on the program's screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    for (int s : kAnsweredSignals) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);  // the terminal's keys and hang-up are the program's, not the job's
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    char sh[] = "sh", dashC[] = "-c";
    std::string cmd = command;
    char* argv[] = {sh, dashC, cmd.data(), nullptr};
    const int rc = posix_spawn(&child_, "/bin/sh", &actions, &attr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(pipeFds[0]);
    if (rc != 0) {
        child_ = -1;
        ::close(pipeFds[1]);
        return ErrorCode::DeviceUnavailable;
    }
    fd_ = pipeFds[1];
    return ErrorCode::None;
}

// Every byte is a character: its glyph in UTF-8, or on a device the code itself, a control code a blank.
void PrinterDestination::translate(std::string_view bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (!raw_)
            buffer_ += cp437Utf8(b);
        else
            buffer_ += b < 32 || b == 127 ? ' ' : ch;
    }
}

ErrorCode PrinterDestination::send() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (!(n < 0 && errno == EINTR)) {
            buffer_.clear();
            failed_ = true;
            // A command that stopped reading: one that could not start is told apart.
            if (child_ > 0)
                if (const ErrorCode why = watchCommand(); why != ErrorCode::None) return why;
            return ErrorCode::DeviceFault;
        }
    }
    buffer_.clear();
    return ErrorCode::None;
}

ErrorCode PrinterDestination::append(std::string_view bytes, bool characters) {
    if (failed_ || bytes.empty()) return ErrorCode::None;
    if (pdf_) {
        if (!pdf_->isOpen()) {
            if (const ErrorCode code = pdf_->open(title_, subject_); code != ErrorCode::None) {
                failed_ = true;
                return code;
            }
        }
        if (characters)
            pdf_->write(bytes);
        else
            pdf_->lineEnd();
        return ErrorCode::None;
    }
    if (fd_ < 0) {
        if (const ErrorCode code = open(); code != ErrorCode::None) {
            failed_ = true;
            close();
            return code;
        }
    }
    if (characters)
        translate(bytes);
    else
        buffer_ += bytes;
    return buffer_.size() >= kSendAt ? send() : ErrorCode::None;
}

ErrorCode PrinterDestination::write(std::string_view bytes) {
    return append(bytes, true);
}

ErrorCode PrinterDestination::lineEnd() {
    return append("\r\n", false);
}

ErrorCode PrinterDestination::flush() {
    if (failed_ || fd_ < 0 || buffer_.empty()) return ErrorCode::None;
    return send();
}

ErrorCode PrinterDestination::beginRun(std::string_view title) {
    title_.clear();
    appendCp437AsUtf8(title, title_);
    subject_ = title;
    return ErrorCode::None;
}

ErrorCode PrinterDestination::endPage() {
    if (pdf_ && !failed_) pdf_->endPage();
    return ErrorCode::None;
}

// A printer device's paper is set by hand; a file or a command cannot have it set.
ErrorCode PrinterDestination::newSheet() {
    if (failed_) return ErrorCode::None;
    if (pdf_) {
        const ErrorCode code = pdf_->startKey();
        if (code != ErrorCode::None) failed_ = true;
        return code;
    }
    if (fd_ < 0 || raw_) return ErrorCode::None;
    return append("\f", false);
}

ErrorCode PrinterDestination::settle() {
    if (failed_ || pdf_ || fd_ < 0) return ErrorCode::None;
    if (const ErrorCode code = send(); code != ErrorCode::None) return code;
    if (child_ <= 0) return ErrorCode::None;
    const ErrorCode code = watchCommand();
    if (code != ErrorCode::None) failed_ = true;
    return code;
}

// Waits up to the grace time for the command to end or to close its input; either while the printout is
// still to be read is a failure. A command still running is waited for when the stream is closed.
ErrorCode PrinterDestination::watchCommand() {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
    const auto deadline = std::chrono::steady_clock::now() + kCommandGrace;
    bool inputClosed = false, ended = false;
    while (!ended) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fds[2];
        nfds_t n = 0;
        if (pidfd >= 0) fds[n++] = {pidfd, POLLIN, 0};
        // POLLERR on the writing end: nobody reads the pipe any more.
        if (!inputClosed) fds[n++] = {fd_, 0, 0};
        if (left.count() <= 0 || n == 0) break;
        const int ready = poll(fds, n, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        for (nfds_t i = 0; i < n; ++i) {
            if (fds[i].fd == pidfd && (fds[i].revents & POLLIN)) ended = true;
            if (fds[i].fd == fd_ && (fds[i].revents & (POLLERR | POLLHUP))) inputClosed = true;
        }
    }
    if (pidfd >= 0) ::close(pidfd);
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        return notStarted(status) ? ErrorCode::DeviceUnavailable : ErrorCode::DeviceFault;
    }
    return inputClosed ? ErrorCode::DeviceFault : ErrorCode::None;
}

ErrorCode PrinterDestination::close() {
    ErrorCode code = ErrorCode::None;
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && errno != EINTR) code = ErrorCode::DeviceFault;
        fd_ = -1;
    }
    if (child_ > 0) {
        int status = 0;
        // After a failure the command is not waited for: it may never end.
        const int flags = failed_ ? WNOHANG : 0;
        pid_t ended;
        while ((ended = waitpid(child_, &status, flags)) < 0 && errno == EINTR) {
        }
        if (ended == child_ && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            code = notStarted(status) ? ErrorCode::DeviceUnavailable : ErrorCode::DeviceFault;
        child_ = -1;
    }
    return code;
}

ErrorCode PrinterDestination::finishRun() {
    if (pdf_) {
        ErrorCode code = ErrorCode::None;
        if (failed_)
            pdf_->abandon();
        else
            code = pdf_->finish();
        failed_ = false;
        return code;
    }
    ErrorCode code = ErrorCode::None;
    if (fd_ >= 0 && !failed_) code = send();
    buffer_.clear();
    const ErrorCode closed = close();
    if (!failed_ && code == ErrorCode::None) code = closed;
    // A failure is reported once; the next run starts afresh.
    failed_ = false;
    return code;
}

}  // namespace marvent
