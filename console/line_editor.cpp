#include "console/line_editor.h"

#include <vector>

#include "console/console.h"
#include "console/fatal_error.h"

namespace marvent {

namespace {

enum class Command {
    Type,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    Backspace,
    Delete,
    EraseToEnd,
    EraseAll,
    ToggleMode,
    Tab,
    Enter,
    Break,
    Ignore,
    Refuse,
};

// Control characters without an editing meaning, typed into the text like any other character.
bool isTypedControl(std::uint8_t c) {
    return c == 1 || c == 4 || c == 15 || c == 16 || c == 17 || c == 19 || (c >= 22 && c <= 26);
}

Command commandFor(Key key) {
    if (key.extended()) {
        switch (key.scan) {
            case scan::kBreak: return Command::Break;
            case scan::kLeft: return Command::Left;
            case scan::kRight: return Command::Right;
            case scan::kHome: return Command::Home;
            case scan::kEnd: return Command::End;
            case scan::kCtrlLeft: return Command::WordLeft;
            case scan::kCtrlRight: return Command::WordRight;
            case scan::kCtrlEnd: return Command::EraseToEnd;
            case scan::kIns: return Command::ToggleMode;
            case scan::kDel: return Command::Delete;
            default: return scan::functionKeyNumber(key.scan) != 0 ? Command::Ignore : Command::Refuse;
        }
    }
    switch (key.ch) {
        case 2: return Command::WordLeft;    // Ctrl+B
        case 3: return Command::Break;       // Ctrl+C
        case 5: return Command::EraseToEnd;  // Ctrl+E
        case 6: return Command::WordRight;   // Ctrl+F
        case 8: return Command::Backspace;
        case 9: return Command::Tab;
        case 10: return Command::Ignore;  // Ctrl+J
        case 11: return Command::Home;    // Ctrl+K
        case 13: return Command::Enter;
        case 14: return Command::End;         // Ctrl+N
        case 18: return Command::ToggleMode;  // Ctrl+R
        case 21: return Command::EraseAll;    // Ctrl+U
        case 27: return Command::EraseAll;    // Esc
        default: return key.ch >= 32 || isTypedControl(key.ch) ? Command::Type : Command::Refuse;
    }
}

// Letters and digits make the words of the word moves, the accented letters of code page 437 included.
bool isWordCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
           (u >= 128 && u <= 154) || (u >= 160 && u <= 165);
}

}  // namespace

bool LineBuffer::put(char c) {
    if (!inserting_ && pos_ < text_.size()) {
        text_[pos_++] = c;
        return true;
    }
    if (text_.size() >= kMaxLineLength) return false;
    text_.insert(pos_++, 1, c);
    return true;
}

// To the start of the word before the edit position.
void LineBuffer::wordLeft() {
    while (pos_ > 0 && !isWordCharacter(text_[pos_ - 1])) --pos_;
    while (pos_ > 0 && isWordCharacter(text_[pos_ - 1])) --pos_;
}

// To the start of the next word, or the end of the text when no word follows.
void LineBuffer::wordRight() {
    while (pos_ < text_.size() && isWordCharacter(text_[pos_])) ++pos_;
    while (pos_ < text_.size() && !isWordCharacter(text_[pos_])) ++pos_;
}

EditOutcome LineBuffer::apply(Key key) {
    switch (commandFor(key)) {
        case Command::Type:
            return put(static_cast<char>(key.ch)) ? EditOutcome::Edited : EditOutcome::Refused;
        case Command::Left:
            if (pos_ > 0) --pos_;
            break;
        case Command::Right:
            if (pos_ < text_.size()) {
                ++pos_;
            } else if (!put(' ')) {  // at the end of the text Right adds a blank
                return EditOutcome::Refused;
            }
            break;
        case Command::Home: pos_ = 0; break;
        case Command::End: pos_ = text_.size(); break;
        case Command::WordLeft: wordLeft(); break;
        case Command::WordRight: wordRight(); break;
        case Command::Backspace:
            // At the start of the text it takes the first character.
            if (pos_ > 0) --pos_;
            if (pos_ < text_.size()) text_.erase(pos_, 1);
            break;
        case Command::Delete:
            if (pos_ < text_.size()) text_.erase(pos_, 1);
            break;
        case Command::EraseToEnd: text_.resize(pos_); break;
        case Command::EraseAll:
            text_.clear();
            pos_ = 0;
            break;
        case Command::ToggleMode: inserting_ = !inserting_; break;
        case Command::Tab:  // blanks up to the next multiple of 8 characters
            do {
                if (!put(' ')) return EditOutcome::Refused;
            } while (pos_ % 8 != 0);
            break;
        case Command::Enter: return EditOutcome::Enter;
        case Command::Break: return EditOutcome::Break;
        case Command::Ignore: return EditOutcome::Ignored;
        case Command::Refuse: return EditOutcome::Refused;
    }
    return EditOutcome::Edited;
}

namespace {

// A place on the screen; column 81 is the past-the-end column of a row.
struct Place {
    int row;
    int column;
};

// Where the edited text stands on the screen: the cell of each of its characters, kept up to date when
// the screen scrolls under it. The text starts where the cursor was and follows the text-writing rules,
// so a text typed on row 25 goes on at row 24 after the first row is full.
class Echo {
  public:
    explicit Echo(Screen& screen) : screen_(screen), start_{screen.cursorRow(), screen.cursorColumn()} {}

    // Redraws what differs between `before` and `after` and leaves the cursor at `position` of `after`.
    void show(const std::string& before, const std::string& after, std::size_t position) {
        std::size_t same = 0;
        while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
        for (std::size_t i = same; i < after.size(); ++i) {
            if (i < cells_.size()) {
                putAt(cells_[i], after[i]);
            } else {
                append(after[i]);
            }
        }
        for (std::size_t i = after.size(); i < before.size(); ++i) putAt(cells_[i], ' ');
        cells_.resize(after.size());
        const Place cursor = position < cells_.size() ? cells_[position] : end();
        screen_.moveTo(cursor.row, cursor.column);
    }

    // The cursor at the end of the text.
    void moveToEnd() {
        const Place e = end();
        screen_.moveTo(e.row, e.column);
    }

  private:
    Place end() const {
        if (cells_.empty()) return start_;
        return {cells_.back().row, cells_.back().column + 1};
    }

    void putAt(Place p, char c) {
        if (p.row < 1) return;  // scrolled off the top
        screen_.moveTo(p.row, p.column);
        screen_.write(std::string_view(&c, 1));
    }

    // Writes one more character after the text; a line end at the bottom scrolls rows 1 to 24.
    void append(char c) {
        const Place e = end();
        if (e.column > kColumns && e.row >= kScrollRows) {
            for (Place& p : cells_)
                if (p.row <= kScrollRows) --p.row;
            if (start_.row <= kScrollRows) --start_.row;
        }
        screen_.moveTo(e.row, e.column);
        screen_.write(std::string_view(&c, 1));
        cells_.push_back({screen_.cursorRow(), screen_.cursorColumn() - 1});
    }

    Screen& screen_;
    Place start_;
    std::vector<Place> cells_;
};

}  // namespace

std::string editLine(Console& console) {
    Echo echo(console.screen());
    LineBuffer buffer;
    for (;;) {
        const Key key = console.nextKey();
        const std::string before = buffer.text();
        const EditOutcome outcome = buffer.apply(key);
        if (outcome == EditOutcome::Enter) return buffer.text();
        if (outcome == EditOutcome::Break) {
            echo.moveToEnd();
            console.screen().write("*Break*");
            endAfterReport(console, ProgramExit::Break);
        }
        // A refused Tab may have put some of its blanks before the limit.
        echo.show(before, buffer.text(), buffer.position());
        if (outcome == EditOutcome::Refused) console.beep();
    }
}

std::string readLineOn(Console& console, std::string_view prompt) {
    console.screen().write(prompt);
    std::string line = editLine(console);
    console.screen().lineEnd();
    console.checkpoint();
    return line;
}

Value readValueOn(Console& console, std::string_view prompt, ValueKind kind) {
    for (;;) {
        const std::string line = readLineOn(console, prompt);
        ParsedValue parsed = parseValue(line, kind);
        if (parsed.outcome == ParseOutcome::Accepted) return std::move(parsed.value);
        // The row below the entry stays as it was; the message and the prompt follow it.
        console.writeLine();
        if (parsed.outcome == ParseOutcome::Overflow) {
            console.write("Overflow");
            console.writeLine();
        }
        console.writeLine("Redo from start");
    }
}

}  // namespace marvent
