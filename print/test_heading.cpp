#include "print/test_heading.h"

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

    c.moveTo(8, 13);
    c.writeLine("THIS IS WHAT THE TOP OF YOUR PRINTED TEST WILL LOOK LIKE");
    c.moveTo(12, 70);
    c.writeLine("PAGE   1");
    c.moveTo(14, 5);
    c.writeLine("CIRCLE THE CORRECT ANSWER");
    c.moveTo(12, 4);
    c.writeLine("DATE _________________   NAME _____________________________");
    c.moveTo(16, 4);
    c.writeLine(kRule);
    c.moveTo(14, 70);
    c.writeLine("|");
    c.moveTo(18, 16);
    c.writeLine("ENTER TEST SUBJECT BETWEEN | MARKS, THEN <ENTER>");

    // The prompt is the left marker; typing starts in column 36, 34 columns short of the right one.
    c.moveTo(14, 35);
    p.testSubject = c.readLine("|");
    // A long subject runs over the rule as it is echoed; the rule is drawn whole again, the marker not.
    c.moveTo(16, 4);
    c.writeLine(kRule);
}

}  // namespace marvent
