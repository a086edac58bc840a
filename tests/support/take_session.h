// Headless sittings of `marvent take`: the command runs as a user would start it, on a console host whose
// keyboard is a script and whose screen is the 80x25 model, in a temporary directory. A script's keys are
// typed when the sitting waits for one; when the script runs out the sitting stops where it waits.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/console_host.h"
#include "tests/support/command_dir.h"
#include "tests/support/faulty_file_system.h"

namespace marvent::test {

namespace keys {
inline constexpr Key kEnter = Key::character('\r');
inline constexpr Key kBackspace = Key::character(8);
inline constexpr Key kLeft = Key::extendedKey(scan::kLeft);
inline constexpr Key kRight = Key::extendedKey(scan::kRight);
inline constexpr Key kPgUp = Key::extendedKey(scan::kPgUp);
inline constexpr Key kPgDn = Key::extendedKey(scan::kPgDn);
inline constexpr Key kDel = Key::extendedKey(scan::kDel);
inline constexpr Key kF10 = Key::extendedKey(scan::kF10);
}  // namespace keys

class ScriptedHost : public ConsoleHost {
  public:
    static constexpr int kWaiting = -1;  // the script ran out while the sitting waited

    ScriptedHost();
    ~ScriptedHost() override;

    ScriptedHost& key(Key k);
    ScriptedHost& type(std::string_view text);  // each byte as an ordinary key
    ScriptedHost& line(std::string_view text);  // the text, then Enter
    // Runs when the sitting next waits for a key (looks at the screen, changes files, ...).
    ScriptedHost& then(std::function<void(ScriptedHost&)> check);
    // An end asked for from outside (SIGTERM) at the next wait.
    ScriptedHost& terminate();
    // The fake clock moves on by `seconds` at the next wait (a student thinking).
    ScriptedHost& wait(float seconds);

    int run(const std::function<int(Console&)>& screens, const Ends& ends) override;

    // The screen as the sitting left it (or as it is, inside a check).
    const Screen& screen() const { return console_->screen(); }
    std::string row(int r) const;  // 80 characters
    std::string dump() const;      // 25 numbered rows, for failure messages
    // Whether `text` stands anywhere on the screen.
    bool shows(std::string_view text) const;
    int beeps() const;
    bool ran() const { return console_ != nullptr; }

  private:
    struct Step {
        Key key{};
        std::function<void(ScriptedHost&)> check;
        bool terminate = false;
        float wait = 0;
    };
    class Display;
    class Clock;
    class Printer;
    std::vector<Step> script_;
    std::size_t next_ = 0;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Printer> printer_;
    std::unique_ptr<Console> console_;
    Action onTerminate_ = nullptr;
};

// A temporary directory with its file system (faults can be injected), in which commands are run.
class SittingDir {
  public:
    SittingDir();
    // A directory that exists, left in place (several processes on one directory).
    explicit SittingDir(const std::filesystem::path& dir);
    ~SittingDir();
    SittingDir(const SittingDir&) = delete;
    SittingDir& operator=(const SittingDir&) = delete;

    // Runs `marvent ARGS...` with the host (none: no terminal); stdout and stderr land in out and err.
    int run(const std::vector<std::string>& args, ConsoleHost* host = nullptr, const std::string& input = "");

    std::filesystem::path dir() const { return folder_.path; }
    std::string read(const std::string& name) const { return folder_.read(name); }
    void write(const std::string& name, const std::string& bytes) const { folder_.write(name, bytes); }
    bool exists(const std::string& name) const { return folder_.exists(name); }
    FaultyFileSystem& files() { return files_; }

    std::string out, err;
    std::map<std::string, std::string> environment;  // what the commands find set

  private:
    CommandDir folder_;
    FaultyFileSystem files_{*folder_.files};
};

// `count` sittings at once, each a process forked on the directory of `d`: `script` types sitting n's
// keys up to the hand-in question and gives its command line; every sitting then waits until all have got
// there, and all hand in together (y, Enter). `statuses` are the children's wait statuses, in order.
void handInAtOnce(const SittingDir& d, int count,
                  const std::function<std::vector<std::string>(ScriptedHost&, int)>& script,
                  std::vector<int>& statuses);

// A question file: `answers` gives each question's right letter; question n reads "QUESTION n" with four
// choices "A. CHOICE nA" ... on lines 2 to 5, and has master number 100 + n.
std::string quizWith(const std::string& answers, std::int16_t gradeCount = 0,
                     const std::string& studentName = "");

}  // namespace marvent::test
