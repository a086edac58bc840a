#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace marvent {

namespace {

constexpr std::string_view kEnterBytes = "\x1b[?1049h\x1b[?7l\x1b[?25h";
// Clearing first leaves a clean screen also on a terminal without an alternate screen.
constexpr std::string_view kLeaveBytes = "\x1b[0m\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP};

// What a crash signal's handler needs to give the user the terminal back. A handler can reach no
// object, so this one record is process-wide; it is filled before it is armed and only read after.
struct CrashRestore {
    int in = -1, out = -1;
    termios saved{};
    struct sigaction previous[NSIG] {};
    std::atomic<bool> armed{false};
};
CrashRestore crashRestore;

void restoreOnCrash(int sig) {
    if (crashRestore.armed.exchange(false)) {
        ssize_t ignored = ::write(crashRestore.out, kLeaveBytes.data(), kLeaveBytes.size());
        (void)ignored;
        tcsetattr(crashRestore.in, TCSANOW, &crashRestore.saved);
    }
    // Let the signal do what it would have done (the default, or a sanitizer's report).
    sigaction(sig, &crashRestore.previous[sig], nullptr);
    raise(sig);
}

void armCrashRestore(int in, int out, const termios& saved) {
    crashRestore.in = in;
    crashRestore.out = out;
    crashRestore.saved = saved;
    struct sigaction sa {};
    sa.sa_handler = restoreOnCrash;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int sig : kCrashSignals) sigaction(sig, &sa, &crashRestore.previous[sig]);
    crashRestore.armed.store(true);
}

void disarmCrashRestore() {
    if (!crashRestore.armed.exchange(false)) return;
    for (int sig : kCrashSignals) sigaction(sig, &crashRestore.previous[sig], nullptr);
}

}  // namespace

bool Terminal::enter() {
    std::lock_guard lock(mutex_);
    if (entered_) return true;
    if (tcgetattr(in_, &saved_) != 0) return false;
    entered_ = true;
    armCrashRestore(in_, out_, saved_);
    applyProgramState();
    return true;
}

void Terminal::applyProgramState() {
    termios raw = saved_;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in_, TCSANOW, &raw);
    writeLocked(kEnterBytes);
}

void Terminal::restoreUserState() {
    writeLocked(kLeaveBytes);
    tcsetattr(in_, TCSANOW, &saved_);
}

void Terminal::leave() {
    std::lock_guard lock(mutex_);
    if (!entered_) return;
    entered_ = false;
    disarmCrashRestore();
    if (!suspended_) restoreUserState();
    suspended_ = false;
}

void Terminal::suspend() {
    std::lock_guard lock(mutex_);
    if (!entered_ || suspended_) return;
    suspended_ = true;
    restoreUserState();
}

void Terminal::resume() {
    std::lock_guard lock(mutex_);
    if (!entered_) return;
    suspended_ = false;
    // Also after a plain stop and continue: the shell may have set its own modes meanwhile.
    applyProgramState();
}

bool Terminal::write(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (suspended_) return !gone();
    return writeLocked(bytes);
}

bool Terminal::writeLocked(std::string_view bytes) {
    while (!bytes.empty()) {
        if (gone()) return false;
        const ssize_t n = ::write(out_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{out_, POLLOUT, 0};
            if (poll(&p, 1, 5000) <= 0) markGone();  // a terminal that takes nothing for seconds is gone
        } else {
            markGone();
        }
    }
    return true;
}

Terminal::Size Terminal::size() const {
    winsize ws{};
    if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) return {ws.ws_row, ws.ws_col};
    return {25, 80};
}

}  // namespace marvent
