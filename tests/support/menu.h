// The main menu as a test drives it: an item chosen from a freshly drawn menu, and the check that the
// menu is back.
#pragma once

#include "tests/support/session.h"

namespace marvent::test {

// The items from the top.
enum class MenuItem { Append, Review, ZeroGrades, Print, Sort, End };

// From the main menu with the bar on its first item (as every visit of the menu starts): the arrow keys
// down to `item`, then Enter.
Session& choose(Session& s, MenuItem item);
// From the title question, answered for colour or black and white: `item` chosen in the first menu.
Session& startAndChoose(Session& s, MenuItem item, bool colour = true);

// The menu drawn afresh, with the bar on its first item, and no fatal report under way.
bool showsMainMenu(const Session& s);

}  // namespace marvent::test
