/*
 * Runs the hand-in as a loop: store the answers, then either close with the outcome's status or
 * show the failure and ask. The F10 trap is switched along the way: off while handIn runs, on
 * again for the failure screen, where F10 is a way out, and off for the closing screen, where it
 * is a key like the others.
 */
#include "take/hand_in_screen.h"

#include "codepage/letter_case.h"
#include "take/take_screen.h"

namespace marvent {

namespace {

constexpr int kMessageRow = 9;
constexpr std::size_t kWidth = 72;  // columns 5 to 76

HandInOutcome storeAnswers(Console& c, const Sitting& s, const HandIn& handIn) {
    clearTakeScreen(c);
    drawTitleBox(c, "HAND IN");
    writeText(c, kMessageRow, 5, "HANDING IN YOUR TEST ...");
    // Once the answers go out, F10 no longer leaves "without handing in": it waits until they are stored.
    c.traps().disable(TrapKey::F10);
    // handIn holds the program until it returns, so the message must reach the terminal first.
    c.present();
    HandInOutcome outcome = handIn(s);
    c.traps().enable(TrapKey::F10);
    return outcome;
}

int closingScreen(Console& c, const Sitting& s, const SittingOptions& options, const HandInOutcome& o,
                  bool timeUp) {
    c.traps().disable(TrapKey::F10);  // the answers are in: any key ends now
    clearTakeScreen(c);
    drawTitleBox(c, "HAND IN");
    writeText(c, kMessageRow, 5,
              timeUp ? "THE TIME IS UP: YOUR ANSWERS SO FAR HAVE BEEN HANDED IN."
                     : "YOUR TEST HAS BEEN HANDED IN.");
    if (options.showScore)
        writeText(c, kMessageRow + 2, 5,
                  std::to_string(o.right) + " OF " + std::to_string(s.questions()) + " RIGHT");
    if (!o.note.empty()) writeText(c, kMessageRow + 4, 5, o.note.substr(0, kWidth));
    // A problem can come along with a hand-in that succeeded; it is shown, and the status stays
    // the outcome's own.
    if (!o.problem.empty()) writeText(c, kMessageRow + 6, 5, screenText(o.problem, kWidth));
    drawHintBox(c, "PRESS ANY KEY TO END");
    readKey(c);
    return o.status;
}

// Y to try again, N to go back (not once the time is up).
bool failureScreen(Console& c, const HandInOutcome& o, bool timeUp) {
    clearTakeScreen(c);
    drawTitleBox(c, "HAND IN");
    writeText(c, kMessageRow, 5, "YOUR TEST COULD NOT BE HANDED IN:");
    writeText(c, kMessageRow + 1, 5, screenText(o.problem, kWidth));
    writeText(c, kMessageRow + 3, 5,
              timeUp ? "THE TIME IS UP. YOUR ANSWERS ARE KEPT. TRY AGAIN? (Y)"
                     : "YOUR ANSWERS ARE KEPT. TRY AGAIN? (Y/N)");
    drawHintBox(c, timeUp ? "Y: TRY AGAIN   F10: LEAVE, NOTHING HANDED IN"
                          : "Y: TRY AGAIN   N: BACK TO YOUR ANSWERS   F10: LEAVE, NOTHING HANDED IN");
    for (;;) {
        const Key k = readKey(c);
        // Keys without a character are turned away before ch is read as a letter.
        if (k.extended()) {
            c.beep();
            continue;
        }
        const char ch = asciiUpper(static_cast<char>(k.ch));
        if (ch == 'Y') return true;
        // Once the time is up, N falls through to the beep, so false is returned only while the
        // student may still go back to the answers.
        if (ch == 'N' && !timeUp) return false;
        c.beep();
    }
}

}  // namespace

std::optional<int> handInScreens(Console& c, const Sitting& s, const SittingOptions& options,
                                 const HandIn& handIn, bool timeUp) {
    // Each try hands in the same unchanged sitting. Nothing is returned only after N, so with
    // timeUp the loop returns only once the answers are stored.
    for (;;) {
        const HandInOutcome o = storeAnswers(c, s, handIn);
        if (o.handedIn) return closingScreen(c, s, options, o, timeUp);
        if (!failureScreen(c, o, timeUp)) return std::nullopt;
    }
}

}  // namespace marvent
