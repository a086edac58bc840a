#include "platform/printer_destination.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "console/fatal_error.h"
#include "codepage/cp437.h"

extern char** environ;

namespace marvent {

namespace {

constexpr std::size_t kSendAt = 8192;

// Whether `st` is the terminal the program itself runs on: printing there would break the screen.
bool isOwnTerminal(const struct stat& st) {
    struct stat own{};
    if (st.st_rdev == makedev(5, 0)) return true;  // /dev/tty
    for (int fd : {STDIN_FILENO, STDOUT_FILENO})
        if (isatty(fd) && fstat(fd, &own) == 0 && S_ISCHR(own.st_mode) && own.st_rdev == st.st_rdev) return true;
    return false;
}

}  // namespace

PrinterDestination::PrinterDestination(std::string destination) : destination_(std::move(destination)) {
    if (destination_.empty()) destination_ = kDefaultPrinterFile;
}

PrinterDestination::~PrinterDestination() { close(); }

int PrinterDestination::open() {
    if (!destination_.empty() && destination_.front() == '|') return openCommand(destination_.substr(1));
    return openPath(destination_);
}

int PrinterDestination::openPath(const std::string& path) {
    struct stat st{};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return error::kDeviceUnavailable;
    raw_ = exists && S_ISCHR(st.st_mode);
    if (raw_ && isOwnTerminal(st)) return error::kDeviceUnavailable;
    // Non-blocking only while opening: a pipe with no reader is refused instead of waited for.
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (!raw_) flags |= O_CREAT | O_TRUNC;
    fd_ = ::open(path.c_str(), flags, 0666);
    if (fd_ < 0) return error::kDeviceUnavailable;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return 0;
}

int PrinterDestination::openCommand(const std::string& command) {
    raw_ = false;
    int pipeFds[2];
    if (command.find_first_not_of(" \t") == std::string::npos) return error::kDeviceUnavailable;
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return error::kDeviceUnavailable;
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
    for (int s : {SIGPIPE, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT}) sigaddset(&defaults, s);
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
        return error::kDeviceUnavailable;
    }
    fd_ = pipeFds[1];
    return 0;
}

// Every byte is a character: its glyph in UTF-8, or on a device the code itself, a control code a blank.
void PrinterDestination::translate(std::string_view bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (!raw_) buffer_ += cp437Utf8(b);
        else buffer_ += b < 32 || b == 127 ? ' ' : ch;
    }
}

int PrinterDestination::send() {
    std::string_view rest = buffer_;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd_, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(static_cast<std::size_t>(n));
        } else if (!(n < 0 && errno == EINTR)) {
            buffer_.clear();
            failed_ = true;
            return error::kDeviceFault;
        }
    }
    buffer_.clear();
    return 0;
}

int PrinterDestination::append(std::string_view bytes, bool characters) {
    if (failed_ || bytes.empty()) return 0;
    if (fd_ < 0) {
        if (const int code = open()) {
            failed_ = true;
            close();
            return code;
        }
    }
    if (characters) translate(bytes);
    else buffer_ += bytes;
    return buffer_.size() >= kSendAt ? send() : 0;
}

int PrinterDestination::write(std::string_view bytes) { return append(bytes, true); }

int PrinterDestination::lineEnd() { return append("\r\n", false); }

int PrinterDestination::flush() {
    if (failed_ || fd_ < 0 || buffer_.empty()) return 0;
    return send();
}

int PrinterDestination::close() {
    int code = 0;
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && errno != EINTR) code = error::kDeviceFault;
        fd_ = -1;
    }
    if (child_ > 0) {
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) code = error::kDeviceFault;
        child_ = -1;
    }
    return code;
}

int PrinterDestination::finishRun() {
    int code = 0;
    if (fd_ >= 0 && !failed_) code = send();
    buffer_.clear();
    const int closed = close();
    if (!failed_ && !code) code = closed;
    // A failure is reported once; the next run starts afresh.
    failed_ = false;
    return code;
}

}  // namespace marvent
