// The ends that signals ask for: at the next checkpoint, files closed; with the closing screen when the
// terminal is there, without screen or pause when it is gone.
#include "program/end_program.h"

#include <gtest/gtest.h>

#include "tests/support/session.h"

namespace marvent::test {
namespace {

TEST(SignalEnd, TerminateEndsLikeF10WithItsOwnStatus) {
    Session s;
    s.start().then([](Session& s) { s.program().console.traps().requestAction(endOnTerminate); }).key(kDown);
    const int status = s.run();
    EXPECT_EQ(status, exitCode(ProgramExit::Terminated));
    EXPECT_EQ(s.printer.runs, 1) << "files closed";
    EXPECT_EQ(s.row(10), std::string(80, ' ')) << "the screen is left cleared" << s.dump();
    EXPECT_EQ(s.cell(10, 27).bg, 1);
}

TEST(SignalEnd, HangupEndsAtOnceWithoutTheClosingScreen) {
    Session s;
    int readingsAtRequest = -1;
    s.start()
        .then([&](Session& s) {
            readingsAtRequest = s.clock.readings;
            s.program().console.traps().requestAction(endOnHangup);
        })
        .key(kDown);
    EXPECT_EQ(s.run(), exitCode(ProgramExit::HungUp));
    EXPECT_EQ(s.clock.readings, readingsAtRequest) << "no pause";
    EXPECT_EQ(s.printer.runs, 1) << "files closed";
    EXPECT_EQ(s.text(6, 24, 7), " APPEND") << "the menu is left as it was" << s.dump();
}

}  // namespace
}  // namespace marvent::test
