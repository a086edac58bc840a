#include "print/page_heading.h"

#include <cstdint>
#include <string>

#include "console/format_number.h"

namespace marvent {

void printPageHeading(Program& p, int& pageNumber) {
    Printer& out = p.console.printer();
    ++pageNumber;
    out.write("  DATE __________________  NAME ______________________       PAGE  ");
    out.writeLine(formatNumber(static_cast<std::int16_t>(pageNumber)));
    out.writeLine();
    // The subject is a second item: when it does not fit in the 44 columns left, it starts a line of its own.
    out.write("     CIRCLE THE CORRECT ANSWER      ");
    out.writeLine(p.testSubject);
    out.write("   ");
    out.writeLine(std::string(76, '='));
}

void printPageBreak(Program& p) {
    for (int i = 0; i < 8; ++i) p.console.printer().writeLine();
}

}  // namespace marvent
