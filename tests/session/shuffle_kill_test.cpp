// The random sort killed outright (SIGKILL) at random moments: the whole program runs in a child process,
// sorting a file of 2,000 questions over and over, and is killed after a random delay. After every kill
// QUIZ.DAT is the file as it was before the interrupted sort or a whole new order of it, never anything
// else; the next child starts on whatever scratch and new files the killed one left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/support/new_files.h"
#include "tests/support/session.h"
#include "tests/support/sort_fixture.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

TEST(ShuffleKill, SigkillAtAnyMomentLeavesTheOldFileOrAWholeNewOrder) {
    constexpr int kKills = 200;
    constexpr int kSortsPerChild = 2000;  // far more than a child lives to do
    const QuizFixture f(2000);
    Session s;  // never run here: each child runs its own copy of it on the shared directory
    s.writeFile("QUIZ.DAT", f.bytes());
    s.start();
    for (int i = 0; i < kSortsPerChild; ++i) choose(s, MenuItem::Sort);

    // How long one child takes to start and finish one sort, to spread the kills over several sorts.
    const auto started = std::chrono::steady_clock::now();
    {
        Session once;
        once.writeFile("QUIZ.DAT", f.bytes());
        startAndChoose(once, MenuItem::Sort);
        ASSERT_EQ(once.run(), Session::kWaiting);
    }
    const auto oneSort = std::chrono::steady_clock::now() - started;

    std::mt19937_64 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(
        0, std::chrono::duration_cast<std::chrono::microseconds>(4 * oneSort).count());
    int whileBuilding = 0, afterCommit = 0, betweenSorts = 0, reordered = 0;
    std::string before = f.bytes();
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            s.run();
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";

        const std::string now = s.readFile("QUIZ.DAT");
        ASSERT_TRUE(isPermutationOf(f, now)) << "after kill " << kill;
        if (hasNewFile(s.file("QUIZ.DAT"))) {
            ++whileBuilding;
        } else if (fs::exists(s.file("Q.DAT"))) {
            ++afterCommit;  // or before the new file was begun
        } else {
            ++betweenSorts;
        }
        reordered += now != before;
        before = now;
    }
    std::printf(
        "%d kills, one sort %.1f ms: %d with the new file unfinished, %d with Q.DAT only, %d with "
        "neither; %d found a new order\n",
        kKills, std::chrono::duration<double, std::milli>(oneSort).count(), whileBuilding, afterCommit,
        betweenSorts, reordered);
    EXPECT_GT(whileBuilding, 0);
    EXPECT_GT(reordered, 0);
}

}  // namespace
}  // namespace marvent::test
