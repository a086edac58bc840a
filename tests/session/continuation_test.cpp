// Continuations unwind what they abandon: however many trips through the menu, restarts and traps came
// before, the stack is as deep and the heap as large as at the first visit.
#include <gtest/gtest.h>
#include <malloc.h>

#include "menu/main_menu.h"
#include "program/end_program.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// A stand-in action reached from the menu through the F5 trap: it shows itself and goes back to the menu.
void tripAction(Program& p) {
    p.console.traps().enable(TrapKey::F5);
    p.console.moveTo(24, 1);
    p.console.write("TRIP");
    continueIn(showMainMenu);
}

void armTrips(Program& p) {
    p.console.traps().arm(TrapKey::F10, endProgram);
    p.console.traps().enable(TrapKey::F10);
    p.console.traps().arm(TrapKey::F5, tripAction);
    p.console.traps().enable(TrapKey::F5);
    continueIn(showMainMenu);
}

TEST(Continuations, HundredThousandTripsFromTheMenuIntoAnActionAndBackKeepStackAndHeapFlat) {
    Session s;
    std::size_t heapAfterWarmUp = 0;
    std::uintptr_t lowAfterWarmUp = 0, highAfterWarmUp = 0;
    for (int i = 0; i < 100000; ++i) {
        s.key(kF5);
        if (i == 1000) {
            s.then([&](Session& s) {
                heapAfterWarmUp = heapInUse();
                lowAfterWarmUp = s.stackLow;
                highAfterWarmUp = s.stackHigh;
            });
        }
    }
    std::size_t heapAtEnd = 0;
    std::uintptr_t lowAtEnd = 0, highAtEnd = 0;
    s.then([&](Session& s) {
        heapAtEnd = heapInUse();
        lowAtEnd = s.stackLow;
        highAtEnd = s.stackHigh;
    });
    s.key(kF10);
    EXPECT_EQ(s.run(armTrips), 0);
    EXPECT_EQ(lowAtEnd, lowAfterWarmUp);
    EXPECT_EQ(highAtEnd, highAfterWarmUp);
    EXPECT_LT(heapAtEnd, heapAfterWarmUp + 64 * 1024);
}

// A stand-in question entry: F5 is armed with its own restart point, and each pass reads keys.
void restartPoint(Program& p) {
    p.console.traps().arm(TrapKey::F5, restartPoint);
    p.console.traps().enable(TrapKey::F5);
    p.console.clearScreen();
    p.console.write("TYPE");
    for (;;) p.console.waitKey();
}

TEST(Continuations, TenThousandF5RestartsLeaveNothingPending) {
    Session s;
    std::size_t heapAfterWarmUp = 0;
    std::uintptr_t lowAfterWarmUp = 0, highAfterWarmUp = 0;
    for (int i = 0; i < 10000; ++i) {
        s.type("ab").key(kF5).key(kEnter);
        if (i == 100) {
            s.then([&](Session& s) {
                heapAfterWarmUp = heapInUse();
                lowAfterWarmUp = s.stackLow;
                highAfterWarmUp = s.stackHigh;
            });
        }
    }
    EXPECT_EQ(s.run(restartPoint), Session::kWaiting);
    EXPECT_EQ(s.stackLow, lowAfterWarmUp);
    EXPECT_EQ(s.stackHigh, highAfterWarmUp);
    EXPECT_LT(heapInUse(), heapAfterWarmUp + 64 * 1024);
    EXPECT_EQ(s.text(1, 1, 4), "TYPE");
}

}  // namespace
}  // namespace marvent::test
