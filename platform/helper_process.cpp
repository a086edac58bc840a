// Runs the helper executables of quizfile/helper_process.h (built into the quizfile layer's library, since
// the layers above it all call it). A helper is found from the running executable
// (/proc/self/exe): lib/marvent/marvent-NAME beside it in the build tree, ../lib/marvent/marvent-NAME from
// an installed bin/. It starts with the default signal dispositions and mask whatever this process has
// set, and its standard streams on pipes (a service) or this process's own (a whole command, by exec).
#include "quizfile/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace marvent {

namespace {

std::string executableDirectory() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string dir(path, static_cast<std::size_t>(n));
    const std::size_t slash = dir.rfind('/');
    return slash == std::string::npos ? "" : dir.substr(0, slash + 1);
}

std::vector<char*> argumentVector(const std::string& path, const std::vector<std::string>& arguments,
                                  std::vector<std::string>& storage) {
    storage.assign(1, path);
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Writes to a pipe whose reader may be gone without a SIGPIPE ending this process: the signal is blocked
// in this thread meanwhile, and one it raised is taken back.
ssize_t writeQuietly(int fd, const char* data, std::size_t size) {
    sigset_t pipeSignal, before, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const ssize_t n = ::write(fd, data, size);
    const int e = errno;
    if (n < 0 && e == EPIPE && !wasPending) {
        const timespec now{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = e;
    return n;
}

class PosixHelperProcess : public HelperProcess {
  public:
    PosixHelperProcess(pid_t child, int in, int out, int err)
        : child_(child), in_(in), out_(out), err_(err) {}
    ~PosixHelperProcess() override {
        if (child_ > 0) {
            kill(child_, SIGTERM);
            closeAll();
            reap();
        }
    }

    bool send(std::string_view bytes) override {
        while (!bytes.empty() && in_ >= 0) {
            if (!pump(true)) break;
            if (!writable_) continue;
            const ssize_t n = writeQuietly(in_, bytes.data(), bytes.size());
            if (n > 0)
                bytes.remove_prefix(static_cast<std::size_t>(n));
            else if (!(n < 0 && (errno == EINTR || errno == EAGAIN)))
                closeFd(in_);
        }
        return bytes.empty();
    }

    bool awaitOutput(std::size_t count) override {
        while (result_.output.size() - taken_ < count && out_ >= 0)
            if (!pump(false)) break;
        return result_.output.size() - taken_ >= count;
    }

    bool take(std::size_t count, std::string& into) override {
        if (!awaitOutput(count)) return false;
        into.assign(result_.output, taken_, count);
        taken_ += count;
        // What was taken goes once it is most of what is kept, so that a long run keeps little.
        if (taken_ > result_.output.size() / 2) {
            result_.output.erase(0, taken_);
            taken_ = 0;
        }
        return true;
    }

    std::string_view collected() const override { return std::string_view(result_.output).substr(taken_); }

    void endInput() override { closeFd(in_); }

    HelperResult finish() override {
        closeFd(in_);
        while ((out_ >= 0 || err_ >= 0) && pump(false)) {
        }
        closeAll();
        reap();
        result_.output.erase(0, taken_);
        taken_ = 0;
        return std::move(result_);
    }

  private:
    // One wait for the pipes: collects what the helper wrote and tells whether its input takes more
    // (`writable_`). False when nothing is left to wait for.
    bool pump(bool sending) {
        pollfd fds[3] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}, {sending ? in_ : -1, POLLOUT, 0}};
        if (fds[0].fd < 0 && fds[1].fd < 0 && fds[2].fd < 0) return false;
        if (poll(fds, 3, -1) < 0) return errno == EINTR;
        writable_ = fds[2].revents != 0;
        collect(out_, fds[0].revents, result_.output);
        collect(err_, fds[1].revents, result_.error);
        return true;
    }

    void collect(int& fd, short events, std::string& into) {
        if (fd < 0 || events == 0) return;
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            into.append(buffer, static_cast<std::size_t>(n));
        else if (!(n < 0 && (errno == EINTR || errno == EAGAIN)))
            closeFd(fd);
    }

    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    void closeAll() {
        closeFd(in_);
        closeFd(out_);
        closeFd(err_);
    }
    void reap() {
        int status = 0;
        pid_t r;
        while ((r = waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
        }
        if (r == child_) result_.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        child_ = -1;
    }

    pid_t child_;
    int in_, out_, err_;
    bool writable_ = false;
    HelperResult result_;
    std::size_t taken_ = 0;  // the output's bytes that take moved out
};

}  // namespace

std::string helperPath(const std::string& name) {
    const std::string dir = executableDirectory();
    if (dir.empty()) return "";
    for (const char* place : {"lib/marvent/marvent-", "../lib/marvent/marvent-"}) {
        const std::string path = dir + place + name;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return "";
}

std::string helperMissing(const std::string& name) {
    return "marvent-" + name + " is not installed (it belongs in lib/marvent/ beside bin/marvent)";
}

std::unique_ptr<HelperProcess> startHelper(const std::string& name,
                                           const std::vector<std::string>& arguments) {
    const std::string path = helperPath(name);
    if (path.empty()) throw HelperUnavailable(helperMissing(name));
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0) throw HelperUnavailable("marvent-" + name + ": " + std::strerror(errno));
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        const int e = errno;
        for (int fd : {in[0], in[1]}) ::close(fd);
        throw HelperUnavailable("marvent-" + name + ": " + std::strerror(e));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> storage;
    std::vector<char*> argv = argumentVector(path, arguments, storage);
    pid_t child = -1;
    const int rc = posix_spawn(&child, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    for (int fd : {in[0], out[1], err[1]}) ::close(fd);
    if (rc != 0) {
        for (int fd : {in[1], out[0], err[0]}) ::close(fd);
        throw HelperUnavailable("marvent-" + name + ": " + std::strerror(rc));
    }
    // Sending waits in poll, never in a write that a full pipe would hold while the helper waits on its
    // output.
    fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
    return std::make_unique<PosixHelperProcess>(child, in[1], out[0], err[0]);
}

HelperResult runHelper(const std::string& name, const std::vector<std::string>& arguments,
                       std::string_view input) {
    auto helper = startHelper(name, arguments);
    helper->send(input);
    return helper->finish();
}

std::string execHelper(const std::string& name, const std::vector<std::string>& arguments) {
    const std::string path = helperPath(name);
    if (path.empty()) return helperMissing(name);
    std::vector<std::string> storage;
    std::vector<char*> argv = argumentVector(path, arguments, storage);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    execv(path.c_str(), argv.data());
    return "marvent-" + name + ": " + std::strerror(errno);
}

}  // namespace marvent
