#include "commands/fold_service.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

extern char** environ;

namespace marvent {

namespace {

// marvent-fold in lib/marvent/ beside the running executable (a build tree) or ../lib/marvent/ (bin/).
std::string helperPath() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string dir(self, static_cast<std::size_t>(n));
    dir.erase(dir.rfind('/') + 1);
    for (const char* place : {"lib/marvent/marvent-fold", "../lib/marvent/marvent-fold"}) {
        const std::string path = dir + place;
        if (access(path.c_str(), X_OK) == 0) return path;
    }
    return "";
}

// The helper's output for `input`; false when it cannot be run or fails. The helper reads all its input
// before it writes, so the input is written whole before the output is read.
bool runHelper(const std::string& path, const std::string& input, std::string& output) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]), close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]), close(out[1]);
    bool ok = spawned == 0;
    for (std::size_t done = 0; ok && done < input.size();) {
        const ssize_t w = write(in[1], input.data() + done, input.size() - done);
        if (w < 0 && errno == EINTR) continue;
        ok = w > 0;
        if (ok) done += static_cast<std::size_t>(w);
    }
    close(in[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t r = read(out[0], buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        output.append(buffer, static_cast<std::size_t>(r));
    }
    close(out[0]);
    if (spawned != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void addFoldOption(CLI::App& app, std::string& value) {
    // A flag, so that it never takes the next argument: "--fold" gives "true", "--fold=letters" its word.
    app.add_flag("--fold", value,
                 "fold the punctuation, symbols and spaces that code page 437 lacks; =letters: letters too")
        ->option_text("[=letters]")
        ->check(CLI::Validator(
            [](std::string& s) {
                return s == "true" || s == "letters" ? "" : "--fold is given alone or as --fold=letters";
            },
            ""));
}

FoldLevel foldLevel(const std::string& value) {
    return value == "letters" ? FoldLevel::Letters : value.empty() ? FoldLevel::None : FoldLevel::Punctuation;
}

bool fetchFolds(TextFolding& folding) {
    if (folding.wanted().empty()) return true;
    const std::string path = helperPath();
    std::string reply;
    if (path.empty() || !runHelper(path, foldRequest(folding.wanted()), reply)) return false;
    const std::vector<char32_t> asked = folding.wanted();
    return learnFoldReply(reply, asked, folding);
}

}  // namespace marvent
