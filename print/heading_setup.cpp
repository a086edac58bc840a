#include "print/heading_setup.h"

#include <string>

#include "shell/frame.h"

namespace marvent {

namespace {
const std::string kRule(76, '=');
}  // namespace

void setUpTestHeading(Program& p) {
    Console& c = p.console;
    c.clearScreen();
    // A frame of six rows with no bottom edge: the top of a page.
    drawFrameTop(c, 10, 6);

    c.writeLineAt(8, 13, "THIS IS WHAT THE TOP OF YOUR PRINTED TEST WILL LOOK LIKE");
    c.writeLineAt(12, 70, "PAGE   1");
    c.writeLineAt(14, 5, "CIRCLE THE CORRECT ANSWER");
    c.writeLineAt(12, 4, "DATE _________________   NAME _____________________________");
    c.writeLineAt(16, 4, kRule);
    c.writeLineAt(14, 70, "|");
    c.writeLineAt(18, 16, "ENTER TEST SUBJECT BETWEEN | MARKS, THEN <ENTER>");

    // The prompt is the left marker; typing starts in column 36, 34 columns short of the right one.
    c.moveTo(14, 35);
    p.testSubject = c.readLine("|");
    // A long subject runs over the rule as it is echoed; the rule is drawn whole again, the marker not.
    c.writeLineAt(16, 4, kRule);
}

}  // namespace marvent
