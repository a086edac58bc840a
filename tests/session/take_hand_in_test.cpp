// Hand-ins side by side and cut short: thirty sittings handing in at one moment lose no line and run none
// together; a sitting killed outright (SIGKILL) at any moment of its hand-in leaves QUIZ.DAT as it was or
// with the whole new grade record, never a mixture, and RESULTS.CSV with whole lines.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "quiz/quiz_codec.h"
#include "tests/support/new_files.h"
#include "tests/support/take_session.h"

namespace marvent::test {
namespace {

constexpr const char* kKey = "BCADBCADBC";
const std::regex kTime(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d,)");

// Sitting n: its name and answers, and the results line it writes (without the time).
std::string nameOf(int n) {
    return "STUDENT " + std::to_string(n);
}
std::string answersOf(int n) {
    std::string a;
    for (int q = 0; q < 10; ++q) a += static_cast<char>('A' + (n + q) % 5);
    return a;
}
std::string lineOf(int n) {
    const std::string a = answersOf(n);
    int right = 0;
    for (int q = 0; q < 10; ++q) right += a[q] == kKey[q];
    std::string line = nameOf(n) + ",0," + std::to_string(right) + ",10";
    for (char c : a) line += std::string(",") + c;
    return line;
}
// What QUIZ.DAT holds once sitting n is recorded into `base`.
std::string recordedOf(const std::string& base, int n) {
    Quiz q = decodeQuiz(base);
    const std::string a = answersOf(n);
    int right = 0;
    for (int i = 0; i < 10; ++i) {
        q.questions[i].studentAnswer = std::string(1, a[i]);
        right += a[i] == kKey[i];
    }
    q.header.studentName = nameOf(n);
    q.header.studentName.resize(25, ' ');
    q.header.gradeCount = 10;
    q.header.gradeValue = static_cast<std::int16_t>(right);
    return encodeQuiz(q);
}

ScriptedHost& sit(ScriptedHost& h, int n) {
    return h.line(nameOf(n)).type(answersOf(n));
}

// The results lines of `csv` without their times, each checked whole; a line cut short by a kill (a
// prefix of a line, ended by the next writer's line end or standing at the very end) is counted in `cut`.
std::vector<int> sittingsIn(const std::string& csv, int& cut) {
    std::vector<int> found;
    const std::string header = "finished,student,version,right,questions,1,2,3,4,5,6,7,8,9,10\r\n";
    if (csv.empty()) return found;
    EXPECT_TRUE(csv.starts_with(header)) << csv.substr(0, 80);
    std::size_t at = header.size();
    while (at < csv.size()) {
        std::size_t end = csv.find("\r\n", at);
        const bool last = end == std::string::npos;
        const std::string line = csv.substr(at, last ? std::string::npos : end - at);
        at = last ? csv.size() : end + 2;
        std::smatch m;
        const bool timed = std::regex_search(line, m, kTime);
        const std::string rest = timed ? line.substr(m.length()) : "";
        int n = -1;
        if (timed && rest.starts_with("STUDENT ")) n = std::atoi(rest.c_str() + 8);
        if (!last && n >= 0 && rest == lineOf(n)) {
            found.push_back(n);
            continue;
        }
        // Only a piece of a line may stand here: the beginning of some sitting's line.
        const std::string whole = n >= 0 ? lineOf(n) : "";
        const bool piece = !timed ? std::string("2000-01-01T00:00:00+00:00,").size() > line.size()
                                  : whole.starts_with(rest) && rest.size() < whole.size();
        EXPECT_TRUE(piece) << "not a line and not the start of one: '" << line << "'";
        ++cut;
    }
    return found;
}

TEST(TakeHandIn, ThirtySittingsHandingInAtOnceLoseNoLineAndInterleaveNone) {
    constexpr int kSittings = 30;
    SittingDir d;
    d.write("QUIZ.DAT", quizWith(kKey));
    std::vector<int> statuses;
    ASSERT_NO_FATAL_FAILURE(handInAtOnce(
        d, kSittings,
        [](ScriptedHost& h, int n) -> std::vector<std::string> {
            sit(h, n);
            return {"take"};
        },
        statuses));
    for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    int cut = 0;
    std::vector<int> found = sittingsIn(d.read("RESULTS.CSV"), cut);
    std::sort(found.begin(), found.end());
    std::vector<int> all(kSittings);
    for (int n = 0; n < kSittings; ++n) all[n] = n;
    EXPECT_EQ(found, all);
    EXPECT_EQ(cut, 0);
}

TEST(TakeHandIn, AKillAtAnyMomentLeavesTheOldFileOrTheWholeRecordAndWholeLines) {
    constexpr int kKills = 60;
    SittingDir d;
    const std::string base = quizWith(kKey);
    d.write("QUIZ.DAT", base);
    // One child sits the test again and again, recording each sitting over the last.
    const auto sittings = [&](int first) {
        SittingDir here(d.dir());
        for (int n = first;; ++n) {
            ScriptedHost h;
            sit(h, n).type("y").key(keys::kEnter);
            if (here.run({"take", "--record", "--replace"}, &h) != 0) _exit(3);
        }
    };
    const auto started = std::chrono::steady_clock::now();
    {
        SittingDir once;
        once.write("QUIZ.DAT", base);
        ScriptedHost h;
        sit(h, 0).type("y").key(keys::kEnter);
        ASSERT_EQ(once.run({"take", "--record"}, &h), 0);
    }
    const auto oneSitting = std::chrono::steady_clock::now() - started;
    std::mt19937_64 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(3 * oneSitting).count());

    int midReplace = 0, cut = 0, recorded = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) sittings((kill + 1) * 1000);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed: " << status;

        const std::string now = d.read("QUIZ.DAT");
        const Quiz q = decodeQuiz(now);
        if (now != base) {
            std::string name = q.header.studentName;
            ASSERT_TRUE(name.starts_with("STUDENT ")) << "after kill " << kill;
            ASSERT_EQ(now, recordedOf(base, std::atoi(name.c_str() + 8))) << "a mixture after kill " << kill;
            ++recorded;
        }
        midReplace += hasNewFile(d.dir() / "QUIZ.DAT");
        sittingsIn(d.read("RESULTS.CSV"), cut);
    }
    int lines = 0;
    lines = static_cast<int>(sittingsIn(d.read("RESULTS.CSV"), cut).size());
    std::printf(
        "%d kills, one sitting %.1f ms: %d during the replacement of QUIZ.DAT, %d results lines, %d cut "
        "short\n",
        kKills, std::chrono::duration<double, std::milli>(oneSitting).count(), midReplace, lines, cut);
    EXPECT_GT(recorded, 0);
    EXPECT_GT(lines, 0);
}

}  // namespace
}  // namespace marvent::test
