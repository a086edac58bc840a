/*
 * Sets up the console, asks one question and passes control to the main menu without returning.
 */
#include "menu/title_screen.h"

#include "menu/main_menu.h"
#include "program/end_program.h"
#include "program/frame.h"

namespace marvent {

void titleScreen(Program& p) {
    Console& c = p.console;
    c.hideKeyLabels();
    c.traps().arm(TrapKey::F10, endProgram);
    c.checkpoint();
    c.traps().enable(TrapKey::F10);
    c.checkpoint();
    c.clearScreen();
    // Set before the question because only Y or y changes it: any other key leaves it false and
    // the colours as they were.
    p.colourMonitor = false;
    drawBigFrame(c, 2, 20);

    // The corners fall on columns 36 and 46 with 9 cells between, so the sides below use the same
    // two columns.
    c.writeLineAt(5, 36, boxEdge(box::kTopLeft, 9, box::kTopRight));
    c.writeLineAt(6, 36, std::string(1, box::kVertical));
    c.writeLineAt(6, 38, "MARVENT");
    c.writeLineAt(6, 46, std::string(1, box::kVertical));
    c.writeLineAt(7, 36, boxEdge(box::kBottomLeft, 9, box::kBottomRight));

    c.writeLineAt(13, 18, "DOES YOUR COMPUTER HAVE A COLORED MONITOR (Y OR N)");
    c.writeLineAt(15, 24, "PRESS F10 AND ENTER FOR EMERGENCY EXIT");
    c.writeLineAt(21, 34, "QUIZ FILE MAINTENANCE");

    const Key key = c.waitKey();
    if (key == Key::character('Y') || key == Key::character('y')) {
        p.colourMonitor = true;
        c.setColours(15, 1);
    }
    continueIn(showMainMenu);
}

}  // namespace marvent
