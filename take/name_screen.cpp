#include "take/name_screen.h"

#include "console/line_editor.h"
#include "take/take_screen.h"

namespace marvent {

namespace {

constexpr int kFieldRow = 10, kFieldColumn = 28, kMessageRow = 13;

void drawNameScreen(Console& c, const Sitting& s) {
    clearTakeScreen(c);
    const int n = s.questions();
    drawTitleBox(c, "MARVENT TEST", std::to_string(n) + (n == 1 ? " QUESTION" : " QUESTIONS"));
    writeText(c, 6, 10, "TYPE YOUR NAME AND PRESS ENTER (AT MOST 25 CHARACTERS)");
    writeText(c, kFieldRow, 16, "YOUR NAME:");
    drawHintBox(c, "ENTER: BEGIN THE TEST              F10: EMERGENCY EXIT, NOTHING HANDED IN");
}

void showField(Console& c, const LineBuffer& b) {
    std::string shown = b.text();
    shown.resize(kNameLength, ' ');
    writeMarked(c, kFieldRow, kFieldColumn, shown);
    c.moveTo(kFieldRow, kFieldColumn + static_cast<int>(b.position()));
}

void showMessage(Console& c, std::string_view message) {
    writeText(c, kMessageRow, 10, std::string(60, ' '));
    writeText(c, kMessageRow, 10, message);
}

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Why a name cannot be taken, or "" when it can. A name that begins as a formula would run as one in the
// spreadsheet a teacher opens the results in.
std::string_view refusal(const std::string& name) {
    if (name.empty()) return "PLEASE TYPE YOUR NAME FIRST";
    if (std::string_view("=+-@").find(name.front()) != std::string_view::npos)
        return "A NAME CANNOT BEGIN WITH = + - OR @";
    return {};
}

bool fits(const std::string& text) {
    if (text.size() > kNameLength) return false;
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127) return false;  // no control character in a name
    return true;
}

}  // namespace

std::string askName(Console& c, const Sitting& s, bool kiosk) {
    drawNameScreen(c, s);
    LineBuffer buffer;
    for (;;) {
        showField(c, buffer);
        const Key k = readKey(c);
        const LineBuffer before = buffer;
        switch (buffer.apply(k)) {
            case EditOutcome::Edited:
                if (!fits(buffer.text())) {
                    buffer = before;
                    c.beep();
                }
                break;
            case EditOutcome::Refused: c.beep(); break;
            case EditOutcome::Ignored: break;
            case EditOutcome::Break:
                if (kiosk) {
                    c.beep();
                    break;
                }
                continueIn(leaveOnBreak);
            case EditOutcome::Enter: {
                std::string name = trimmed(buffer.text());
                const std::string_view why = refusal(name);
                if (why.empty()) return name;
                showMessage(c, why);
                break;
            }
        }
    }
}

}  // namespace marvent
