// The line editor under Console::readLine and Console::readValue. LineBuffer is the edited text, its
// edit position and its mode, changed key by key; editLine shows it on the screen while it is typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/value_parser.h"

namespace marvent {

class Console;

inline constexpr std::size_t kMaxLineLength = 255;

enum class EditOutcome {
    Edited,   // the text, the position or the mode may have changed
    Refused,  // a key without a use here, or a character beyond the limit: beep
    Ignored,  // an untrapped function key, Ctrl+J: nothing happens, no beep
    Enter,    // the line is complete
    Break,    // Ctrl+C or Ctrl+Break: the program ends
};

class LineBuffer {
  public:
    EditOutcome apply(Key key);

    const std::string& text() const { return text_; }
    std::size_t position() const { return pos_; }
    bool inserting() const { return inserting_; }

  private:
    bool put(char c);  // false at the limit
    void wordLeft();
    void wordRight();

    std::string text_;
    std::size_t pos_ = 0;
    bool inserting_ = false;
};

// Edits one line at the cursor, echoing by the screen's text-writing rules, and returns it on Enter with
// the cursor left at the edit position. No checkpoint is made: a trapped key acts after the caller's.
// Ctrl+C or Ctrl+Break writes "*Break*" after the text and ends the program (exit status 130).
std::string editLine(Console& console);

// The bodies of Console::readLine and Console::readValue: the prompt, the edited line, one line end and
// then the one checkpoint of the step; readValue refuses lines that do not hold one item and asks again.
std::string readLineOn(Console& console, std::string_view prompt);
Value readValueOn(Console& console, std::string_view prompt, ValueKind kind);

}  // namespace marvent
