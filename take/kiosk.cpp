/*
 * Runs sittings in a loop, each on a fresh Sitting, and judges from the exit status and the name
 * what comes next. A termination or hang-up ends the loop, F10 with no name entered leads to the
 * code screen, and other endings start the next sitting. The count of wrong codes lives in
 * runKiosk and is passed by reference, so it outlasts both the code screen and a sitting.
 */
#include "take/kiosk.h"

#include "console/line_editor.h"
#include "take/take_screen.h"

namespace marvent {

namespace {

constexpr int kFieldRow = 10, kFieldColumn = 32, kMessageRow = 13, kFieldWidth = 30;

void drawCodeScreen(Console& c) {
    clearTakeScreen(c);
    drawTitleBox(c, "END THE KIOSK");
    writeText(c, 6, 10, "ONLY THE TEACHER'S CODE ENDS THE KIOSK");
    writeText(c, kFieldRow, 15, "TEACHER'S CODE:");
    drawHintBox(c, "ENTER: END THE KIOSK                    ESC: BACK TO THE NAME SCREEN");
}

void showField(Console& c, const LineBuffer& b) {
    // One star for each byte, up to 30, and blanks for the rest, so that stars of deleted
    // characters vanish. The cursor goes no further than column 62.
    std::string shown(std::min<std::size_t>(b.text().size(), kFieldWidth), '*');
    shown.resize(kFieldWidth, ' ');
    writeMarked(c, kFieldRow, kFieldColumn, shown);
    c.moveTo(kFieldRow, kFieldColumn + static_cast<int>(std::min<std::size_t>(b.position(), kFieldWidth)));
}

void showMessage(Console& c, std::string_view message) {
    // Blanks first, or the tail of a longer message would remain.
    writeText(c, kMessageRow, 10, std::string(60, ' '));
    writeText(c, kMessageRow, 10, message);
}

// True when the teacher's code was typed; false for Esc, or after a wrong code.
bool askTeacherCode(Console& c, const Kiosk& kiosk, int& wrong) {
    drawCodeScreen(c);
    LineBuffer buffer;
    for (;;) {
        showField(c, buffer);
        const Key k = readKey(c);
        if (k.extended() && k.scan == scan::kF10) continue;
        if (!k.extended() && k.ch == 27) return false;
        switch (buffer.apply(k)) {
            case EditOutcome::Break: return false;
            case EditOutcome::Refused: c.beep(); break;
            case EditOutcome::Edited:
            case EditOutcome::Ignored: break;
            case EditOutcome::Enter:
                showMessage(c, "CHECKING THE CODE ...");
                // The check runs before the next key is read, so the message is sent to the
                // terminal now.
                c.present();
                if (kiosk.codeMatches(buffer.text())) return true;
                buffer = LineBuffer();
                // Leaving with Esc keeps the count: two wrong codes, Esc, and a third one later
                // still bring the pause.
                if (++wrong < kWrongCodesBeforePause) {
                    showMessage(c, "THAT IS NOT THE TEACHER'S CODE");
                    break;
                }
                showMessage(c, "THREE WRONG CODES: THE KIOSK WAITS 30 SECONDS");
                showField(c, buffer);
                c.pause(kWrongCodePause);
                wrong = 0;
                return false;
        }
    }
}

}  // namespace

int runKiosk(Console& c, const Kiosk& kiosk, const SittingOptions& options, const HandIn& handIn) {
    SittingOptions held = options;
    // Set on a copy, so the caller's options stay as they are.
    held.kiosk = true;
    int wrong = 0;
    for (;;) {
        Sitting s(kiosk.nextQuiz());
        const int status = runSitting(c, s, held, handIn);
        if (status == kLeftOnTerminate || status == kLeftOnHangup) return status;
        // A false answer, from Esc or after a pause, goes on to a new sitting with its own call of
        // nextQuiz.
        if (status == kLeftWithF10 && s.name.empty() && askTeacherCode(c, kiosk, wrong)) return 0;
    }
}

}  // namespace marvent
