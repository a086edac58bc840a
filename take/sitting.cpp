#include "take/sitting.h"

#include <algorithm>
#include <optional>

#include "console/continuation.h"
#include "take/hand_in_screen.h"
#include "take/name_screen.h"
#include "take/overview_screen.h"
#include "take/question_screen.h"
#include "take/sitting_clock.h"

namespace marvent {

int Sitting::answered() const {
    return static_cast<int>(std::count_if(answers.begin(), answers.end(), [](char a) { return a != ' '; }));
}

// Each throws its own status, so that no two of them are ever the same function.
void leaveOnF10(Program&) {
    throw ExitProgram{kLeftWithF10};
}
void leaveOnBreak(Program&) {
    throw ExitProgram{kLeftOnBreak};
}
void leaveOnTerminate(Program&) {
    throw ExitProgram{kLeftOnTerminate};
}
void leaveOnHangup(Program&) {
    throw ExitProgram{kLeftOnHangup};
}

namespace {

int statusOf(Action end) {
    if (end == leaveOnBreak) return kLeftOnBreak;
    if (end == leaveOnTerminate) return kLeftOnTerminate;
    if (end == leaveOnHangup) return kLeftOnHangup;
    return kLeftWithF10;
}

// From the name to the hand-in; the status.
int sit(Console& c, Sitting& s, const SittingOptions& options, const HandIn& handIn) {
    c.hideKeyLabels();
    c.traps().arm(TrapKey::F10, leaveOnF10);
    c.traps().enable(TrapKey::F10);
    askName(c, s, options.kiosk);
    std::optional<SittingClock> clock;
    if (options.minutes > 0) clock.emplace(c, options.minutes);
    int at = 0;  // the question shown, from 0; questions() for the overview
    try {
        for (;;) {
            if (clock) clock->arm();
            if (at < s.questions()) {
                at = showQuestion(c, s, at);
                continue;
            }
            const OverviewChoice choice = showOverview(c, s);
            if (choice.handIn) {
                if (clock) clock->disarm();  // the hand-in is not cut short
                const std::optional<int> status = handInScreens(c, s, options, handIn);
                if (status) return *status;
                continue;  // back to the overview after a failed hand-in
            }
            at = choice.question;
        }
    } catch (const TimeIsUp&) {
        // The answers so far are handed in; there is nothing to go back to.
        return *handInScreens(c, s, options, handIn, true);
    }
}

}  // namespace

int runSitting(Console& c, Sitting& sitting, const SittingOptions& options, const HandIn& handIn) {
    try {
        return sit(c, sitting, options, handIn);
    } catch (const ContinueIn& end) {
        c.tick = nullptr;
        c.traps().disable(TrapKey::F10);
        c.present();
        return statusOf(end.next);
    } catch (const ExitProgram& e) {
        return e.status;
    }
}

}  // namespace marvent
