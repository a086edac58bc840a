/*
 * Runs the command's screens without a terminal, driven by a script of steps. The script methods
 * append steps, and run builds a console on fake devices and hooks into its keyboard, so that
 * steps are taken as the sitting waits for input. A script must therefore be complete before run,
 * except for what its own checks add. SittingDir runs commands in one directory and keeps their
 * output, and handInAtOnce forks several such sittings that meet at the hand-in question.
 */
#include "tests/support/take_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "commands/commands.h"
#include "quiz/quiz_codec.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {

namespace {
// Thrown out of the idle hook to unwind the screens when no step is left. It is not a
// std::exception, so a handler for those does not stop it on its way to run.
struct ScriptExhausted {};
}  // namespace

// Drops the drawn screens, since the tests read the console's own Screen, and counts the beeps.
class ScriptedHost::Display : public marvent::Display {
  public:
    int beeps = 0;
    void present(const Screen&) override {}
    void beep() override { ++beeps; }
};

class ScriptedHost::Clock : public marvent::Clock {
  public:
    // Each reading moves the time on by 0.05 seconds, so code that polls the clock sees time pass
    // without a real delay.
    float secondsSinceMidnight() override { return now += 0.05f; }
    float now = 36000.0f;
};

class ScriptedHost::Printer : public PrinterSink {
  public:
    ErrorCode write(std::string_view) override { return ErrorCode::None; }
    ErrorCode lineEnd() override { return ErrorCode::None; }
    ErrorCode flush() override { return ErrorCode::None; }
    ErrorCode finishRun() override { return ErrorCode::None; }
};

// Constructor and destructor are defined here because the header only declares the nested device
// classes, and unique_ptr needs the whole type to delete them.
ScriptedHost::ScriptedHost() = default;
ScriptedHost::~ScriptedHost() = default;

ScriptedHost& ScriptedHost::key(Key k) {
    script_.push_back({k, {}, false});
    return *this;
}

ScriptedHost& ScriptedHost::type(std::string_view text) {
    // The cast keeps bytes from 128 up from turning negative where char is signed.
    for (char c : text) key(Key::character(static_cast<std::uint8_t>(c)));
    return *this;
}

ScriptedHost& ScriptedHost::line(std::string_view text) {
    return type(text).key(keys::kEnter);
}

ScriptedHost& ScriptedHost::then(std::function<void(ScriptedHost&)> check) {
    script_.push_back({{}, std::move(check), false});
    return *this;
}

ScriptedHost& ScriptedHost::wait(float seconds) {
    script_.push_back({{}, {}, false, seconds});
    return *this;
}

ScriptedHost& ScriptedHost::terminate() {
    script_.push_back({{}, {}, true});
    return *this;
}

int ScriptedHost::run(const std::function<int(Console&)>& screens, const Ends& ends) {
    display_ = std::make_unique<Display>();
    clock_ = std::make_unique<Clock>();
    printer_ = std::make_unique<Printer>();
    console_ = std::make_unique<Console>(*display_, *clock_, *printer_);
    onTerminate_ = ends.terminate;
    // Called while the sitting waits for input; what kind of wait it is makes no difference to the
    // script.
    console_->keys().idleHook = [this](WaitKind) {
        for (;;) {
            if (next_ >= script_.size()) throw ScriptExhausted{};
            // A copy, because a check may append steps and so move the vector's elements while it
            // runs.
            const Step s = script_[next_++];
            // A check gives the sitting no input, so the loop goes on to the next step within the
            // same wait.
            if (s.check) {
                s.check(*this);
                continue;
            }
            if (s.wait > 0)
                clock_->now += s.wait;
            else if (s.terminate)
                console_->traps().requestAction(onTerminate_);
            else
                console_->keys().push(s.key);
            return;
        }
    };
    try {
        // The console outlives the stopped sitting, so its last screen can still be examined.
        return screens(*console_);
    } catch (const ScriptExhausted&) {
        return kWaiting;
    }
}

std::string ScriptedHost::row(int r) const {
    return screen().rowText(r);
}

std::string ScriptedHost::dump() const {
    std::string out = "\n";
    for (int r = 1; r <= kRows; ++r) {
        std::string line = row(r);
        // Control bytes and bytes from 127 up become # so that they cannot upset the test log.
        for (char& ch : line)
            if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) >= 127) ch = '#';
        out += (r < 10 ? " " : "") + std::to_string(r) + "|" + line + "|\n";
    }
    return out;
}

bool ScriptedHost::shows(std::string_view text) const {
    // Rows are searched one at a time, so text that runs over a row's end is not found.
    for (int r = 1; r <= kRows; ++r)
        if (row(r).find(text) != std::string::npos) return true;
    return false;
}

int ScriptedHost::beeps() const {
    return display_ ? display_->beeps : 0;
}

SittingDir::SittingDir() = default;

SittingDir::SittingDir(const std::filesystem::path& dir) : folder_(CommandDir::Existing{dir}) {}

SittingDir::~SittingDir() = default;

int SittingDir::run(const std::vector<std::string>& args, ConsoleHost* host, const std::string& input) {
    const CommandResult r = runCommandIn(files_, args, input, environment, host);
    out = r.out;
    err = r.err;
    return r.status;
}

void handInAtOnce(const SittingDir& d, int count,
                  const std::function<std::vector<std::string>(ScriptedHost&, int)>& script,
                  std::vector<int>& statuses) {
    // Two pipes form the barrier: a child reports on ready with one byte, then blocks until it can
    // read one from go.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int n = 0; n < count; ++n) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child opens the directory anew, with a file system object of its own, as a
            // separate process would.
            SittingDir here(d.dir());
            ScriptedHost h;
            const std::vector<std::string> args = script(h, n);
            h.then([&](ScriptedHost&) {
                char b = 'r';
                if (::write(ready[1], &b, 1) != 1 || ::read(go[0], &b, 1) != 1) _exit(3);
            });
            h.type("y").key(keys::kEnter);
            // _exit leaves without running destructors or exit handlers, so the child does not go
            // on into the parent's test run.
            _exit(here.run(args, &h));
        }
        children.push_back(pid);
    }
    for (int n = 0; n < count; ++n) {
        char b;
        ASSERT_EQ(::read(ready[0], &b, 1), 1);
    }
    const std::string all(static_cast<std::size_t>(count), 'g');  // all hand in now
    // One byte for each child, written in a single call once all have reported, lets them go
    // together.
    ASSERT_EQ(::write(go[1], all.data(), all.size()), static_cast<ssize_t>(all.size()));
    // Waiting in the order of the forks keeps statuses[n] with sitting n. The values are raw wait
    // statuses, to be read with WIFEXITED and WEXITSTATUS.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        statuses.push_back(status);
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

std::string quizWith(const std::string& answers, std::int16_t gradeCount, const std::string& studentName) {
    Quiz quiz;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        Question q;
        q.setLine(1, "QUESTION " + n);
        for (int c = 0; c < 4; ++c) {
            const char letter = static_cast<char>('A' + c);
            q.setLine(2 + c, std::string(1, letter) + ". CHOICE " + n + letter);
        }
        q.answer = std::string(1, answers[i]);
        // Question 1 gets 101, so a master number cannot be mistaken for the question's place in a
        // short quiz.
        q.masterNumber = static_cast<std::int16_t>(100 + i + 1);
        quiz.questions.push_back(q);
    }
    quiz.header.gradeCount = gradeCount;
    quiz.header.studentName = studentName;
    // Blank-filled or cut to 25 characters.
    quiz.header.studentName.resize(25, ' ');
    return encodeQuiz(quiz);
}

}  // namespace marvent::test
