#include "menu/main_menu.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "entry/append_questions.h"
#include "print/print_questions.h"
#include "program/end_program.h"
#include "program/frame.h"
#include "review/review_questions.h"
#include "review/zero_grade_record.h"
#include "sort/shuffle_question_file.h"

namespace marvent {

namespace {

constexpr std::array<const char*, 6> kItems = {
    " APPEND QUESTIONS AND ANSWERS",
    " REVIEW OR CHANGE (QUESTION OR ANSWER)",
    " ZERO OUT STUDENTS GRADE RECORD",
    " PRINT TEST AND ANSWER KEY",
    " RANDOM SORT THE QUESTION AND ANSWER FILE",
    " END",
};
const std::array<Action, 6> kActions = {appendQuestions, reviewQuestions,     zeroGradeRecord,
                                        printTest,       shuffleQuestionFile, endProgram};

// One write of an item: its text followed by `pad` blanks. Items are numbered 0 to 5 from the top. A bar
// is always 42 characters long, covering columns 24 to 65.
struct ItemWrite {
    int item;
    int pad;
};

// What entering a state writes, and what leaving it downwards writes. The normal writes around each bar
// are long enough to cover any bar that may stand under them, so exactly one bar is ever on the screen.
struct StateWrites {
    std::initializer_list<ItemWrite> before;
    ItemWrite bar;
    std::initializer_list<ItemWrite> after;
    std::optional<ItemWrite> exitDown;
};

const std::array<StateWrites, 6> kStates = {{
    {{}, {0, 13}, {{1, 12}, {2, 0}, {3, 0}, {4, 10}, {5, 45}}, ItemWrite{0, 23}},
    {{{2, 19}}, {1, 4}, {}, ItemWrite{1, 15}},
    {{{3, 29}}, {2, 11}, {}, ItemWrite{2, 21}},
    {{{4, 14}}, {3, 16}, {}, ItemWrite{3, 22}},
    {{{5, 46}}, {4, 1}, {}, std::nullopt},
    {{{0, 25}, {4, 8}}, {5, 38}, {}, std::nullopt},
}};

// Up, and "H", whose code is the Up key's scan code, move the bar up; every other key but Enter moves it
// down.
bool movesUp(Key key) {
    return key.extended() ? key.scan == scan::kUp : key.ch == scan::kUp;
}

void normalColours(Program& p) {
    p.console.setColours(7, 0);
    if (p.colourMonitor) p.console.setColours(15, 1, 1);
}

void writeItem(Program& p, ItemWrite w) {
    p.console.moveTo(6 + 2 * w.item, 24);
    p.console.writeLine(std::string(kItems[w.item]) + std::string(w.pad, ' '));
}

void writeBar(Program& p, ItemWrite w) {
    p.console.setColours(0, 7);
    writeItem(p, w);
    normalColours(p);
}

void writeKeyHint(Program& p) {
    Console& c = p.console;
    if (p.colourMonitor) c.setColours(10, 1, 1);
    c.writeLineAt(19, 22, "USE ARROW KEYS TO SELECT, ENTER KEY FOR ACTION");
    if (p.colourMonitor) c.setColours(15, 1, 1);
}

void enterState(Program& p, int state) {
    const StateWrites& s = kStates[state];
    for (ItemWrite w : s.before) writeItem(p, w);
    writeBar(p, s.bar);
    for (ItemWrite w : s.after) writeItem(p, w);
    if (state == 0) writeKeyHint(p);
}

void drawMenuScreen(Program& p) {
    Console& c = p.console;
    c.clearScreen();
    if (p.colourMonitor) c.setColours(13, 1, 1);
    drawBigFrame(c, 1, 21);
    if (p.colourMonitor) {
        c.setColours(10, 1, 1);
        c.writeLineAt(2, 35, boxEdge(box::kTopLeft, 9, box::kTopRight));
        c.writeAt(3, 35, std::string(1, box::kVertical));
        c.writeLineAt(3, 45, std::string(1, box::kVertical));
        c.writeLineAt(4, 35, boxEdge(box::kBottomLeft, 9, box::kBottomRight));
        c.moveTo(3, 37);
        c.setColours(13, 1, 1);
    } else {
        c.moveTo(3, 37);
    }
    c.writeLine("MARVENT");
}

}  // namespace

void showMainMenu(Program& p) {
    p.records.closeAll();  // every way back here has closed the files already; make sure of it
    drawMenuScreen(p);
    int state = 0;
    enterState(p, state);
    for (;;) {
        std::optional<Key> key;
        while (!key) key = p.console.pollKey();
        // The first item shows itself in normal colours again before the key is looked at.
        if (state == 0) writeItem(p, *kStates[0].exitDown);
        if (*key == Key::character('\r')) continueIn(kActions[state]);
        if (movesUp(*key)) {
            state = (state + 5) % 6;
        } else {
            if (state != 0 && kStates[state].exitDown) writeItem(p, *kStates[state].exitDown);
            state = (state + 1) % 6;
        }
        enterState(p, state);
    }
}

}  // namespace marvent
