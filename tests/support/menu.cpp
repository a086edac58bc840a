/*
 * Queues menu keys in a session's script, where they wait until the session runs, and recognises
 * the menu on the screen by its first item's text and background colour.
 */
#include "tests/support/menu.h"

namespace marvent::test {

Session& choose(Session& s, MenuItem item) {
    for (int i = 0; i < static_cast<int>(item); ++i) s.key(kDown);
    return s.key(kEnter);
}

Session& startAndChoose(Session& s, MenuItem item, bool colour) {
    return choose(s.start(colour), item);
}

bool showsMainMenu(const Session& s) {
    return s.text(6, 24, 29) == " APPEND QUESTIONS AND ANSWERS" && s.cell(6, 24).bg == 7 &&
           s.program().console.lastReport.empty();
}

}  // namespace marvent::test
