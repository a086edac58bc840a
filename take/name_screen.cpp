#include "take/name_screen.h"

#include "codepage/character_width.h"
#include "codepage/file_text.h"
#include "codepage/utf8.h"
#include "formats/fold_helper.h"
#include "take/take_screen.h"

namespace marvent {

namespace {

constexpr int kFieldRow = 10, kFieldColumn = 28, kFoldedRow = 11, kMessageRow = 13;
constexpr unsigned char kNoCell = 0xFE;  // ■: a character that a cell cannot hold

void drawNameScreen(Console& c, const Sitting& s) {
    clearTakeScreen(c);
    const int n = s.questions();
    drawTitleBox(c, "MARVENT TEST", std::to_string(n) + (n == 1 ? " QUESTION" : " QUESTIONS"));
    writeText(c, 6, 10, "TYPE YOUR NAME AND PRESS ENTER (AT MOST 25 CHARACTERS)");
    writeText(c, kFieldRow, 16, "YOUR NAME:");
    drawHintBox(c, "ENTER: BEGIN THE TEST              F10: EMERGENCY EXIT, NOTHING HANDED IN");
}

void showMessage(Console& c, std::string_view message) {
    // The refusals differ in length, so the row is blanked first or the end of a longer one would
    // remain.
    writeText(c, kMessageRow, 10, std::string(60, ' '));
    writeText(c, kMessageRow, 10, message);
}

// The name's characters as the grade record and the screen's cells hold them: a character of the code
// page as its byte, another as its fold (letters too), "?" where nothing folds it. The folds are asked
// of the helper once per character, and only for characters beyond the code page.
std::string fileForm(const std::u32string& name, TextFolding& folding) {
    for (char32_t ch : name)
        if (!unicodeToFileByte(ch)) folding.fold(ch);
    if (!folding.wanted().empty() && !fetchFolds(folding)) {
        for (char32_t ch : folding.wanted()) folding.learn(ch, true, "");
    }
    std::string out;
    for (char32_t ch : name) {
        if (const auto byte = unicodeToFileByte(ch)) {
            out += static_cast<char>(*byte);
        } else if (const std::string* folded = folding.fold(ch)) {
            out += *folded;
        } else {
            out += '?';
        }
    }
    folding.takeFolded();
    return out;
}

void showField(Console& c, const std::u32string& name, std::size_t pos, TextFolding& folding) {
    std::string cells;
    bool beyond = false;
    for (char32_t ch : name) {
        const auto byte = unicodeToFileByte(ch);
        beyond |= !byte;
        cells += static_cast<char>(byte ? *byte : kNoCell);
    }
    cells.resize(kNameLength, ' ');
    writeMarked(c, kFieldRow, kFieldColumn, cells);
    // Where a cell cannot hold a character, the name as the screen can show it.
    std::string below;
    if (beyond) below.append("(").append(fileForm(name, folding)).append(")");
    below.resize(kNameLength + 12, ' ');
    writeText(c, kFoldedRow, kFieldColumn, below);
    c.moveTo(kFieldRow, kFieldColumn + static_cast<int>(pos));
}

// Why a character cannot be part of a name, or "".
std::string refusedCharacter(char32_t ch) {
    if (characterWidth(ch) >= 1) return "";
    return codePointName(ch) + (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0)
                                    ? " IS A CONTROL CHARACTER"
                                    : " CANNOT BE PART OF A NAME");
}

std::u32string trimmed(const std::u32string& s) {
    const std::size_t first = s.find_first_not_of(U' ');
    if (first == std::u32string::npos) return U"";
    return s.substr(first, s.find_last_not_of(U' ') - first + 1);
}

std::string utf8Of(const std::u32string& s) {
    std::string out;
    for (char32_t ch : s) appendUtf8(ch, out);
    return out;
}

std::u32string decoded(std::string_view utf8) {
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = decodeUtf8(utf8, pos);
        out += c.code;
        pos += c.length;
    }
    return out;
}

// The name composed (NFC) when it holds a combining mark: the helper is asked only then.
std::u32string composed(const std::u32string& name) {
    bool marks = false;
    for (char32_t ch : name) marks |= characterWidth(ch) == 0;
    if (!marks) return name;
    const std::optional<std::string> nfc = composedText(utf8Of(name));
    return nfc ? decoded(*nfc) : name;
}

// Why a name cannot be taken, or "" when it can. A name that begins as a formula would run as one in the
// spreadsheet a teacher opens the results in.
std::string refusal(const std::u32string& name) {
    if (name.empty()) return "PLEASE TYPE YOUR NAME FIRST";
    if (std::u32string_view(U"=+-@").find(name.front()) != std::u32string_view::npos)
        return std::string("A NAME CANNOT BEGIN WITH = + - OR @ (")
            .append(codePointName(name.front()))
            .append(")");
    if (name.size() > static_cast<std::size_t>(kNameLength)) return "AT MOST 25 CHARACTERS";
    for (char32_t ch : name)
        if (std::string why = refusedCharacter(ch); !why.empty()) return why;
    return "";
}

// The character a key types, or 0 for an editing or other key.
char32_t typedCharacter(Key k) {
    if (k.extended()) return k.scan == scan::kTyped ? k.text : 0;
    if (k.ch < 0x20 || k.ch == 0x7F) return 0;
    return fileByteToUnicode(k.ch);
}

// While the name is typed, characters beyond the code page come as keys; on any way out they beep again.
struct TypedText {
    explicit TypedText(Console& c) : c_(c) { c_.keys().takeTypedText(true); }
    ~TypedText() { c_.keys().takeTypedText(false); }
    Console& c_;
};

}  // namespace

void askName(Console& c, Sitting& s, bool kiosk) {
    drawNameScreen(c, s);
    const TypedText typedText(c);
    std::u32string name;
    std::size_t pos = 0;
    TextFolding folding(FoldLevel::Letters);
    for (;;) {
        showField(c, name, pos, folding);
        const Key k = readKey(c);
        if (const char32_t ch = typedCharacter(k)) {
            // Combining marks join the character before them; a name has at most 25 characters.
            std::size_t count = 0;
            for (char32_t x : name) count += characterWidth(x) != 0;
            if (count >= static_cast<std::size_t>(kNameLength) && characterWidth(ch) != 0) {
                c.beep();
            } else if (std::string why = refusedCharacter(ch); !why.empty() && characterWidth(ch) != 0) {
                showMessage(c, why);
                c.beep();
            } else {
                name.insert(pos++, 1, ch);
            }
            continue;
        }
        if (k.extended()) {
            if (k.scan == scan::kBreak) {
                if (!kiosk) continueIn(leaveOnBreak);
                c.beep();
            }
            if (k.scan == scan::kLeft && pos > 0) --pos;
            if (k.scan == scan::kRight && pos < name.size()) ++pos;
            if (k.scan == scan::kHome) pos = 0;
            if (k.scan == scan::kEnd) pos = name.size();
            if (k.scan == scan::kDel && pos < name.size()) name.erase(pos, 1);
            continue;
        }
        switch (k.ch) {
            case 3:  // Ctrl+C
                if (!kiosk) continueIn(leaveOnBreak);
                c.beep();
                break;
            case 8:  // Backspace
                if (pos > 0) name.erase(--pos, 1);
                break;
            case 21:  // Ctrl+U and Esc empty the field
            case 27: name.clear(), pos = 0; break;
            case '\r': {
                const std::u32string taken = composed(trimmed(name));
                const std::string why = refusal(taken);
                if (why.empty()) {
                    s.name = utf8Of(taken);
                    s.fileName = fileForm(taken, folding);
                    s.fileNameCut = s.fileName.size() > static_cast<std::size_t>(kNameLength);
                    if (s.fileNameCut) s.fileName.resize(kNameLength);
                    return;
                }
                showMessage(c, why);
                break;
            }
            default: showMessage(c, codePointName(k.ch) + " IS A CONTROL CHARACTER"); c.beep();
        }
    }
}

}  // namespace marvent
