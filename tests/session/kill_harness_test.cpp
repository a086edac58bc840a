// The kill harness: children run long random sessions of every writing action (append, edit, grade reset,
// sort) on one QUIZ.DAT and are killed outright (SIGKILL) at random moments. A child tells the harness
// through a pipe what it is about to store and, at its next wait, that it is stored. After every kill:
//   - every question whose commit was reported is in the list once, as stored; the one under way at the
//     kill is there once or not at all; nothing else is in the list (a sort is all or nothing);
//   - every action reads the file without harm: a print run prints the list, and the next normal append
//     (or, every other time, a grade reset) leaves the header naming the end record that the walking
//     readers find, with the same questions in the same order.
// The next child goes on with the file (and any Q.DAT or new QUIZ.DAT) that the killed one left.
// MARVENT_KILLS sets the number of kills (300 by default; the full run is 2000 or more).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "quizfile/record_layout.h"
#include "tests/support/list_checks.h"
#include "tests/support/menu.h"
#include "tests/support/new_files.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaseQuestions = 5;
constexpr int kMostQuestions = 40;  // beyond this the harness starts the file afresh

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// What a question of the list holds, as far as the harness follows it.
struct Question {
    std::string line2;
    char answer;
    int master;
};

std::string baseFile() {
    std::vector<TestQuestion> qs;
    for (int n = 1; n <= kBaseQuestions; ++n)
        qs.push_back(
            {{"BASE-" + std::to_string(n)}, static_cast<char>('A' + n % 5), static_cast<std::int16_t>(n)});
    return quizFile(qs);
}
std::map<std::string, Question> baseModel() {
    std::map<std::string, Question> m;
    for (int n = 1; n <= kBaseQuestions; ++n)
        m["BASE-" + std::to_string(n)] = {"", static_cast<char>('A' + n % 5), n};
    return m;
}

// ---- The child: a session driven by what it shows, reporting to the harness. ----

class Child {
  public:
    Child(int id, int fd) : id_(id), fd_(fd), random_(static_cast<unsigned>(id) * 7919u + 17u) {}

    void drive(Session& s) {
        step(s);
        s.then([this](Session& s) { drive(s); });
    }

  private:
    void tell(const std::string& line) {
        const std::string l = line + "\n";
        if (::write(fd_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) _exit(3);
    }
    // The operation told last is stored now (the program waits for the user again).
    void stored() {
        if (pending_) tell("D");
        pending_ = false;
    }
    void begin(const std::string& line) {
        tell(line);
        pending_ = true;
    }
    int draw(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    void step(Session& s) {
        const std::string cursorRow = s.row(s.screen().cursorRow());
        if (showsMainMenu(s)) {
            stored();
            edited_ = asked_ = false;
            const int r = draw(100);
            if (r < 40) {
                toAppend_ = 1 + draw(3);
                s.key(kEnter);
            } else if (r < 65) {
                choose(s, MenuItem::Review);
            } else if (r < 80) {
                begin("R");
                choose(s, MenuItem::ZeroGrades);
            } else {
                begin("S");
                choose(s, MenuItem::Sort);
            }
        } else if (s.row(25).find("PRESS F5 & ENTER FOR OOPS!") != std::string::npos) {
            stored();
            if (toAppend_-- > 0) {
                const std::string id = "Q" + std::to_string(id_) + "-" + std::to_string(++made_);
                const char answer = static_cast<char>('A' + draw(5));
                const int master = std::stoi(s.text(1, 47, 8));
                begin("A " + id + " " + answer + " " + std::to_string(master));
                s.line(id).type(std::string(7, '\r')).line(std::string(1, draw(2) ? answer : answer + 32));
            } else {
                s.line("");
            }
        } else if (s.row(22).find("EDIT WHICH FIELD (1-9), RETURN TO ESCAPE") != std::string::npos) {
            if (!edited_) {
                edited_ = true;
                line2_ = "E" + std::to_string(id_) + "-" + std::to_string(++made_);
                s.type("2").line(line2_);
            } else {
                begin("E " + trimmed(s.row(9).substr(1)) + " " + line2_);
                s.key(kEnter);
            }
        } else if (cursorRow.find("EDIT: (QUESTION #") != std::string::npos) {
            stored();
            s.line(asked_ ? "" : std::to_string(1 + draw(kBaseQuestions + 1)));
            asked_ = true;
        } else {
            _exit(4);  // a screen the driver does not know
        }
    }

    int id_, fd_;
    std::mt19937 random_;
    bool pending_ = false, edited_ = false, asked_ = false;
    int toAppend_ = 0, made_ = 0;
    std::string line2_;
};

// Runs a child session on `dir` until it is killed (or, with `stopAfter`, until it has stored that many
// operations). Returns the child's pid; `fd` is the read end of its reports.
pid_t startChild(const std::filesystem::path& dir, int id, int& fd) {
    int p[2];
    if (pipe(p) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        Session s(dir);
        Child child(id, p[1]);
        s.start().then([&child](Session& s) { child.drive(s); });
        s.run();
        _exit(5);  // never: the driver always has more to do
    }
    close(p[1]);
    fd = p[0];
    return pid;
}

std::string readAll(int fd) {
    std::string all;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        all.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return all;
}

// ---- The harness's side: what the file must hold. ----

struct InFlight {
    char kind = 0;  // 'A' append, 'E' edit, 'R' reset, 'S' sort; 0 none
    std::string id;
    Question question{};
};

struct Figures {
    int kills = 0, inconsistencies = 0;
    std::map<char, int> underWay;  // kills by the operation under way ('-' none)
    int appendsFound = 0, appendsLost = 0, editsFound = 0;
    int headerNamingQuestion = 0;  // kills that left the header naming a question (a commit cut short)
    int sortCutWhileBuilding = 0;  // kills during a sort that left its unfinished new file behind
    int repaired = 0;
};

// The reports since the last kill applied to `model`; what was under way when the child died.
InFlight applyReports(const std::string& reports, std::map<std::string, Question>& model) {
    InFlight now;
    std::size_t from = 0;
    for (std::size_t nl; (nl = reports.find('\n', from)) != std::string::npos; from = nl + 1) {
        const std::string line = reports.substr(from, nl - from);
        if (line == "D") {
            if (now.kind == 'A') model[now.id] = now.question;
            if (now.kind == 'E') model[now.id].line2 = now.question.line2;
            now = {};
        } else if (line[0] == 'A') {
            char id[64], answer;
            int master;
            std::sscanf(line.c_str(), "A %63s %c %d", id, &answer, &master);
            now = {'A', id, {"", answer, master}};
        } else if (line[0] == 'E') {
            const std::size_t space = line.find(' ', 2);
            now = {'E', line.substr(2, space - 2), {line.substr(space + 1), 0, 0}};
        } else {
            now = {line[0], "", {}};
        }
    }
    return now;
}

bool holds(const WorkingSet& w, const Question& q) {
    if (trimmed(w.line2) != q.line2 || w.answer != std::string(1, q.answer)) return false;
    if (decodeTwoByte(w.masterNumber) != q.master) return false;
    for (int k = 3; k <= 8; ++k)
        if (w.field(k) != std::string(kLineWidth, ' ')) return false;
    return true;
}

// Checks the list against the model and the operation under way; brings the model up to the file.
// Gives the problems found, empty when none.
std::string checkList(const std::vector<WorkingSet>& list, std::map<std::string, Question>& model,
                      const InFlight& flight, Figures& fig) {
    std::string problems;
    std::map<std::string, int> seen;
    bool flightFound = false;
    for (const WorkingSet& w : list) {
        const std::string id = trimmed(w.line1);
        ++seen[id];
        auto known = model.find(id);
        if (flight.kind == 'A' && id == flight.id) {
            flightFound = true;
            if (!holds(w, flight.question)) problems += " [question under way " + id + " not as typed]";
        } else if (known == model.end()) {
            problems += " [unknown record '" + id.substr(0, 20) + "']";
        } else if (!holds(w, known->second)) {
            Question edited = known->second;
            edited.line2 = flight.question.line2;
            if (flight.kind == 'E' && flight.id == id && holds(w, edited)) {
                ++fig.editsFound;
                known->second = edited;
            } else {
                problems += " [" + id + " changed]";
            }
        }
    }
    for (const auto& [id, count] : seen)
        if (count != 1) problems += " [" + id + " " + std::to_string(count) + " times]";
    for (const auto& [id, q] : model)
        if (!seen.count(id)) problems += " [" + id + " lost]";
    if (flight.kind == 'A') {
        if (flightFound) {
            model[flight.id] = flight.question;
            ++fig.appendsFound;
        } else {
            ++fig.appendsLost;
        }
    }
    return problems;
}

int killsWanted() {
    const char* v = std::getenv("MARVENT_KILLS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : 300;
}

TEST(KillHarness, SigkillAtAnyMomentLosesNoStoredQuestionAndLeavesAFileEveryActionReads) {
    const int kills = killsWanted();
    Session home;  // the shared directory; never run itself
    home.writeFile("QUIZ.DAT", baseFile());
    std::map<std::string, Question> model = baseModel();

    // How long a child takes for a few operations: the kills are spread over that.
    Clock::duration span;
    {
        int fd = -1;
        const auto started = Clock::now();
        const pid_t pid = startChild(home.dir(), 0, fd);
        ASSERT_GT(pid, 0);
        int done = 0;
        char c;
        while (done < 12 && ::read(fd, &c, 1) == 1) done += c == 'D';
        span = Clock::now() - started;
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        close(fd);
        home.writeFile("QUIZ.DAT", baseFile());
    }
    std::mt19937_64 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());

    Figures fig;
    const auto started = Clock::now();
    for (int k = 1; k <= kills; ++k) {
        int fd = -1;
        const pid_t pid = startChild(home.dir(), k, fd);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
        ++fig.kills;
        const InFlight flight = applyReports(readAll(fd), model);
        ++fig.underWay[flight.kind ? flight.kind : '-'];

        const std::string file = home.readFile("QUIZ.DAT");
        int end = 0;
        const std::vector<WorkingSet> list = walk(file, end);
        if (namedEnd(file) != end) ++fig.headerNamingQuestion;
        std::string problems = checkList(list, model, flight, fig);
        const std::string readers = readersAgree(file, list, k % 2 == 1);
        if (readers.empty()) ++fig.repaired;
        problems += readers;
        if (!problems.empty()) {
            ++fig.inconsistencies;
            ADD_FAILURE() << "after kill " << k << " (under way: " << (flight.kind ? flight.kind : '-') << ")"
                          << problems;
        }
        if (flight.kind == 'S' && hasNewFile(home.file("QUIZ.DAT"))) ++fig.sortCutWhileBuilding;
        if (static_cast<int>(model.size()) > kMostQuestions) {
            home.writeFile("QUIZ.DAT", baseFile());
            model = baseModel();
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf(
        "%d kills in %.1f s (spread over %.1f ms of a child's life), %d inconsistencies. Under way at the "
        "kill: append %d (found %d, not yet stored %d), edit %d (found changed %d), reset %d, sort %d (%d "
        "with "
        "the new file unfinished), nothing %d. Header left naming a question: %d. Files read and repaired: "
        "%d.\n",
        fig.kills, seconds, std::chrono::duration<double, std::milli>(span).count(), fig.inconsistencies,
        fig.underWay['A'], fig.appendsFound, fig.appendsLost, fig.underWay['E'], fig.editsFound,
        fig.underWay['R'], fig.underWay['S'], fig.sortCutWhileBuilding, fig.underWay['-'],
        fig.headerNamingQuestion, fig.repaired);
    RecordProperty("kills", fig.kills);
    RecordProperty("inconsistencies", fig.inconsistencies);
    EXPECT_EQ(fig.inconsistencies, 0);
    EXPECT_GT(fig.underWay['A'], 0);
}

}  // namespace
}  // namespace marvent::test
