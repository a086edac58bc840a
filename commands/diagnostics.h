// The diagnostics of a command on standard error, in the form compilers use so that editors jump to them:
// "marvent: INPUT:LINE:COL: message", "marvent: INPUT:LINE: warning: message", "marvent: message".
// Lines and columns count from 1, columns in characters. Every fault is listed, not just the first.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace marvent {

// A place in an input; line 0 for the input as a whole, column 0 for a whole line.
struct InputLocation {
    std::string input;  // the name as the user gave it, "-" shown as "<stdin>"
    int line = 0;
    int column = 0;
};

class Diagnostics {
  public:
    explicit Diagnostics(std::ostream& err) : err_(err) {}

    void error(const InputLocation& where, std::string_view message);
    void warning(const InputLocation& where, std::string_view message);
    // A fault of no input.
    void error(std::string_view message);
    void warning(std::string_view message);
    // A line of its own, "marvent: " first (a summary, a note).
    void note(std::string_view message);

    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

  private:
    void emit(const InputLocation* where, std::string_view kind, std::string_view message);

    std::ostream& err_;
    int errors_ = 0;
    int warnings_ = 0;
};

// Text from outside (a file name, a line of input) made safe for a terminal: control characters shown as
// "?" and invalid UTF-8 bytes as U+FFFD.
std::string printable(std::string_view text);

}  // namespace marvent
