// The frame clock: one call a period after it is armed, and none while nobody arms it again.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace marvent {
namespace {

using namespace std::chrono_literals;

TEST(FramePacer, CallsOnceAPeriodAfterEachArming) {
    std::atomic<int> calls{0};
    FramePacer pacer(5ms, [&] { ++calls; });
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(calls.load(), 0) << "not armed: asleep";

    const auto armed = std::chrono::steady_clock::now();
    pacer.arm();
    pacer.arm();  // already armed: still one call
    while (calls.load() == 0 && std::chrono::steady_clock::now() - armed < 2s)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(std::chrono::steady_clock::now() - armed, 5ms);
    std::this_thread::sleep_for(40ms);
    EXPECT_EQ(calls.load(), 1);

    pacer.arm();
    while (calls.load() == 1 && std::chrono::steady_clock::now() - armed < 4s)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(calls.load(), 2);
}

TEST(FramePacer, StopsPromptlyWhileArmed) {
    std::atomic<int> calls{0};
    const auto start = std::chrono::steady_clock::now();
    {
        FramePacer pacer(10s, [&] { ++calls; });
        pacer.arm();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace marvent
