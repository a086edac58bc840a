/*
 * Draws the title frame, makes F10 end the program, and asks about the monitor; the answer stays
 * in colourMonitor, which the main menu reads to choose its colours.
 */
#include "shell/title_screen.h"

#include "shell/end_program.h"
#include "shell/frame.h"
#include "shell/main_menu.h"

namespace marvent {

void titleScreen(Program& p) {
    Console& c = p.console;
    c.hideKeyLabels();
    // The handler is set before the key is enabled, so that the trap never goes live without one.
    c.traps().arm(TrapKey::F10, endProgram);
    c.checkpoint();
    c.traps().enable(TrapKey::F10);
    c.checkpoint();
    c.clearScreen();
    // Set first, as only "Y" or "y" changes it below; any other key means no colour.
    p.colourMonitor = false;
    drawBigFrame(c, 2, 20);

    c.moveTo(5, 36);
    c.writeLine(boxEdge(box::kTopLeft, 9, box::kTopRight));
    c.moveTo(6, 36);
    c.writeLine(std::string(1, box::kVertical));
    c.moveTo(6, 38);
    c.writeLine("MARVENT");
    c.moveTo(6, 46);
    c.writeLine(std::string(1, box::kVertical));
    c.moveTo(7, 36);
    c.writeLine(boxEdge(box::kBottomLeft, 9, box::kBottomRight));

    c.moveTo(13, 18);
    c.writeLine("DOES YOUR COMPUTER HAVE A COLORED MONITOR (Y OR N)");
    c.moveTo(15, 24);
    c.writeLine("PRESS F10 AND ENTER FOR EMERGENCY EXIT");
    c.moveTo(21, 34);
    c.writeLine("QUIZ FILE MAINTENANCE");

    const std::string key = c.waitKey();
    if (key == "Y" || key == "y") {
        p.colourMonitor = true;
        c.setColours(15, 1);
    }
    continueIn(showMainMenu);
}

}  // namespace marvent
