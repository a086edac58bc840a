/*
 * Sends ready-made lines to the console's printer, while the caller keeps the page number and the
 * heading length that sizes the break.
 */
#include "print/page_heading.h"

namespace marvent {

void printLines(Program& p, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) p.console.printer().writeLine(line);
}

int printPageHeading(Program& p, int& pageNumber) {
    // Raised before use, so a caller starting at 0 prints page 1.
    ++pageNumber;
    const std::vector<std::string> heading = testPageHeading(pageNumber, {p.testSubject, ""});
    printLines(p, heading);
    return static_cast<int>(heading.size());
}

void printPageBreak(Program& p, int lines) {
    Printer& out = p.console.printer();
    // A count of 0 writes no empty line, but the page still ends.
    for (int i = 0; i < lines; ++i) out.writeLine();
    out.endPage();
}

}  // namespace marvent
