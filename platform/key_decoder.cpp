/*
 * Decodes terminal bytes one at a time and keeps its state between calls, so a key split over
 * several reads comes out the same. A byte goes to the skip of an overlong sequence, to the escape
 * sequence held in pending_, to an unfinished UTF-8 character, or to ground(), which starts the
 * last two or reports a key at once. While a sequence is held, resolve() asks parse() after each
 * byte whether it is complete and turns the answer into events. expire() takes the same path with
 * final set, which settles what is still open.
 */
#include "platform/key_decoder.h"

#include <algorithm>

#include "codepage/cp437.h"
#include "codepage/letter_case.h"

namespace marvent {

namespace {

constexpr char kEsc = '\x1b';
constexpr std::uint8_t kBackTab = 15;  // Shift+Tab
constexpr std::uint8_t kCtrl2 = 3;     // Ctrl+2 / Ctrl+@, the key that types code 0
// Counts the whole sequence with its Esc and bracket. A CSI sequence still without a final byte at
// 65 bytes is given up, so that a stream that does not end one cannot fill pending_.
constexpr std::size_t kLongestSequence = 64;

struct Mods {
    bool shift = false, alt = false, ctrl = false;
};

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
Mods modsFromParameter(int m) {
    Mods mods;
    // 0 and 1 both mean no modifier. For 6, bits is 5 (binary 101), which gives Shift and Ctrl;
    // meta counts as Alt.
    if (m < 2) return mods;
    const int bits = m - 1;
    mods.shift = bits & 1;
    mods.alt = (bits & 2) || (bits & 8);
    mods.ctrl = bits & 4;
    return mods;
}

// n must be 1 to 10; nothing is checked here. The sums rely on each group having consecutive
// codes, so F3 is the group's first code plus 2. With several modifiers Ctrl wins over Alt, and
// Alt over Shift.
Key functionKey(int n, Mods mods) {
    if (mods.ctrl) return Key::extendedKey(static_cast<std::uint8_t>(scan::kCtrlF1 + n - 1));
    if (mods.alt) return Key::extendedKey(static_cast<std::uint8_t>(scan::kAltF1 + n - 1));
    if (mods.shift) return Key::extendedKey(static_cast<std::uint8_t>(scan::kShiftF1 + n - 1));
    return Key::extendedKey(static_cast<std::uint8_t>(scan::kF1 + n - 1));
}

// Cursor and editing keys. Ctrl has its own codes for Left, Right, Home, End, PgUp and PgDn; other
// modifiers give the plain key.
Key navigationKey(std::uint8_t s, Mods mods) {
    if (mods.ctrl) {
        switch (s) {
            case scan::kLeft: s = scan::kCtrlLeft; break;
            case scan::kRight: s = scan::kCtrlRight; break;
            case scan::kHome: s = scan::kCtrlHome; break;
            case scan::kEnd: s = scan::kCtrlEnd; break;
            case scan::kPgUp: s = scan::kCtrlPgUp; break;
            case scan::kPgDn: s = scan::kCtrlPgDn; break;
            // Up, Down, Ins and Del keep their plain code under Ctrl.
            default: break;
        }
    }
    return Key::extendedKey(s);
}

// Alt with a letter or digit: the scan code of the key it is on.
std::uint8_t altScan(std::uint8_t c) {
    // The index plus 16 is the scan code, and the zeros fill the gaps between the letter rows: q
    // is at 0 and gives 16, a at 14 gives 30, z at 28 gives 44.
    static constexpr char kRows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    c = static_cast<std::uint8_t>(asciiLower(static_cast<char>(c)));
    if (c >= 'a' && c <= 'z') {
        // The table contains zeros, so its length must come from sizeof, less one for the closing
        // zero.
        for (std::size_t i = 0; i + 1 < sizeof kRows; ++i)
            if (kRows[i] == static_cast<char>(c)) return static_cast<std::uint8_t>(16 + i);
    }
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + c - '1');
    if (c == '0') return 129;
    if (c == '-') return 130;
    if (c == '=') return 131;
    // 0 tells resolve() that there is no Alt code for this character; it then reports Esc and the
    // character separately.
    return 0;
}

// Applied to a key whose sequence came after an extra Esc. A key that is not extended, or has no
// function key number, is returned unchanged, so the Alt is lost on it.
Key withAlt(Key k) {
    if (const int n = scan::functionKeyNumber(k.scan); k.extended() && n > 0)
        return Key::extendedKey(static_cast<std::uint8_t>(scan::kAltF1 + n - 1));
    return k;
}

// Parameter and intermediate bytes lie below 0x40, so they cannot be taken for the end of a CSI
// sequence.
bool finalByte(std::uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}
bool printable(std::uint8_t b) {
    return b >= 0x20 && b <= 0x7E;
}

// The keys of the SS3 form (ESC O x), also used for the cursor-key finals of the CSI form.
bool cursorFinal(char f, std::uint8_t& s) {
    switch (f) {
        case 'A': s = scan::kUp; return true;
        case 'B': s = scan::kDown; return true;
        case 'C': s = scan::kRight; return true;
        case 'D': s = scan::kLeft; return true;
        case 'H': s = scan::kHome; return true;
        case 'F': s = scan::kEnd; return true;
        // s is left as it was, and the callers go on to try the final as another key.
        default: return false;
    }
}

// modParameter has xterm's form, 1 for none, and affects the cursor keys and F1 to F4 only. False
// means that the final is unknown; parse() then reports a sequence without a key.
bool ss3Key(char f, int modParameter, Key& key) {
    const Mods mods = modsFromParameter(modParameter);
    std::uint8_t s = 0;
    if (cursorFinal(f, s)) {
        key = navigationKey(s, mods);
        return true;
    }
    if (f >= 'P' && f <= 'S') {
        key = functionKey(f - 'P' + 1, mods);
        return true;
    }
    switch (f) {
        // rxvt's Ctrl+arrows
        case 'a': key = Key::extendedKey(scan::kUp); return true;
        case 'b': key = Key::extendedKey(scan::kDown); return true;
        case 'c': key = Key::extendedKey(scan::kCtrlRight); return true;
        case 'd': key = Key::extendedKey(scan::kCtrlLeft); return true;
        // the keypad in application mode
        case 'M': key = Key::character('\r'); return true;
        case 'X': key = Key::character('='); return true;
        default: break;
    }
    // The sixteen finals j to y index kPad directly: j gives '*', p is at index 6 and gives '0', y
    // gives '9'.
    if (f >= 'j' && f <= 'y') {
        static constexpr char kPad[] = "*+,-./0123456789";
        key = Key::character(static_cast<std::uint8_t>(kPad[f - 'j']));
        return true;
    }
    return false;
}

// The VT220 numbers of `ESC [ n ~`: editing keys, F1 to F10, and F11 to F20, which rxvt and the Linux
// console send for Shift+F1 to Shift+F10.
bool tildeKey(int n, Mods mods, Key& key) {
    switch (n) {
        case 1:
        case 7: key = navigationKey(scan::kHome, mods); return true;
        case 2: key = navigationKey(scan::kIns, mods); return true;
        case 3: key = navigationKey(scan::kDel, mods); return true;
        case 4:
        case 8: key = navigationKey(scan::kEnd, mods); return true;
        case 5: key = navigationKey(scan::kPgUp, mods); return true;
        case 6: key = navigationKey(scan::kPgDn, mods); return true;
        default: break;
    }
    // The numbers have gaps (16, 22, 27 and 30 are missing), hence tables instead of a
    // subtraction. 17 is at index 5 and gives F6; 25 is at index 2 and gives Shift+F3.
    static constexpr int kF[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21};
    static constexpr int kShiftF[] = {23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 10; ++i) {
        if (n == kF[i]) {
            key = functionKey(i + 1, mods);
            return true;
        }
        if (n == kShiftF[i]) {
            // Shift is added to the modifiers that were sent. 23 with Ctrl still gives Ctrl+F1,
            // because functionKey() looks at Ctrl first.
            Mods shifted = mods;
            shifted.shift = true;
            key = functionKey(i + 1, shifted);
            return true;
        }
    }
    return false;
}

// A complete CSI sequence: parameter bytes, intermediate bytes and the final byte.
bool csiKey(std::string_view parameters, std::string_view intermediates, char final, Key& key) {
    // False here and below still counts as a complete sequence in parse(), so its bytes are
    // swallowed and do not reach the program as typed text.
    if (!intermediates.empty()) return false;
    if (!parameters.empty() && std::string_view("<=>?").find(parameters.front()) != std::string_view::npos)
        return false;  // private forms: reports and mouse events, never keys
    // Up to two fields separated by ';' (a field's sub-parameters after ':' are not needed); an empty
    // first field is 0, an empty second field (the modifiers) is 1.
    int values[2] = {0, 1};
    int count = 0;
    std::size_t start = 0;
    // The <= lets an empty last field count: "1;" has two fields, and the second keeps its
    // default. Without parameters the loop does not run and both defaults stand.
    while (!parameters.empty() && start <= parameters.size()) {
        std::size_t end = parameters.find(';', start);
        if (end == std::string_view::npos) end = parameters.size();
        const std::string_view field = parameters.substr(start, end - start);
        // Fields past the second are counted but not stored, which keeps the index inside values.
        if (count < 2 && !field.empty() && field.front() != ':') {
            int value = 0;
            // The cap keeps value * 10 from overflowing, however many digits arrive.
            for (char c : field.substr(0, field.find(':')))
                if (c >= '0' && c <= '9') value = std::min(value * 10 + (c - '0'), 9999);
            values[count] = value;
        }
        ++count;
        start = end + 1;
    }
    const Mods mods = modsFromParameter(values[1]);
    std::uint8_t s = 0;
    if (cursorFinal(final, s)) {
        key = navigationKey(s, mods);
        return true;
    }
    switch (final) {
        case 'P':
        case 'Q':
        case 'S': key = functionKey(final - 'P' + 1, mods); return true;
        case 'R':
            // "24;80R" has two fields and a first that is not 1, so it is no key. "1;5R" is
            // Ctrl+F3, and "R" without parameters is F3.
            if (count == 2 && values[0] != 1) return false;  // a cursor position report
            key = functionKey(3, mods);
            return true;
        case 'Z': key = Key::extendedKey(kBackTab); return true;
        // rxvt's Shift+arrows
        case 'a': key = Key::extendedKey(scan::kUp); return true;
        case 'b': key = Key::extendedKey(scan::kDown); return true;
        case 'c': key = Key::extendedKey(scan::kRight); return true;
        case 'd': key = Key::extendedKey(scan::kLeft); return true;
        case '~': return tildeKey(values[0], mods, key);
        // rxvt's modified editing and function keys: ^ Ctrl, $ Shift, @ Ctrl+Shift
        case '^': return tildeKey(values[0], Mods{false, false, true}, key);
        case '$': return tildeKey(values[0], Mods{true, false, false}, key);
        case '@': return tildeKey(values[0], Mods{true, false, true}, key);
        default: return false;
    }
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<TerminalKey> terminalKeys) {
    // pending_ starts with Esc, so a string that starts otherwise could not match. A bare Esc
    // would match in parse() and take the place of the Esc key itself.
    for (auto& k : terminalKeys)
        if (k.first.size() >= 2 && k.first.front() == kEsc) terminalKeys_.push_back(std::move(k));
}

// Events are appended to out; what it already holds is kept.
void KeyDecoder::feed(std::string_view bytes, std::vector<KeyEvent>& out) {
    for (char c : bytes) feedByte(static_cast<std::uint8_t>(c), out);
}

void KeyDecoder::feedByte(std::uint8_t b, std::vector<KeyEvent>& out) {
    // Parameter and intermediate bytes of the given-up sequence are dropped, and its final byte
    // ends the skip. Another byte, such as a new Esc, also ends it but is then read as fresh
    // input.
    if (skipping_) {
        if (b >= 0x20 && b <= 0x3F) return;
        skipping_ = false;
        if (finalByte(b)) return;
    }
    // A held sequence and a started UTF-8 character do not occur together: both begin in ground(),
    // which runs when neither is open.
    if (!pending_.empty()) {
        pending_.push_back(static_cast<char>(b));
        resolve(out, false);
    } else if (utf8Need_ > 0) {
        utf8Byte(b, out);
    } else {
        ground(b, out);
    }
}

void KeyDecoder::ground(std::uint8_t b, std::vector<KeyEvent>& out) {
    if (b == 0x1B) {
        // Nothing is reported yet, as this may be the Esc key or the start of a sequence; the next
        // byte or expire() decides.
        pending_.assign(1, kEsc);
    } else if (b == 0x7F) {
        out.push_back(KeyEvent::press(Key::character(8)));  // the Backspace of most terminals
    } else if (b == 0) {
        out.push_back(KeyEvent::press(Key::extendedKey(kCtrl2)));
    } else if (b < 0x80) {
        out.push_back(KeyEvent::press(Key::character(b)));
    } else if (b >= 0xC2 && b <= 0xDF) {
        // The lead byte gives the number of bytes to follow and the top bits of the code point.
        // utf8Min_ is the smallest code point that needs this length, so that utf8Byte() can
        // refuse an overlong form.
        utf8Need_ = 1, utf8Code_ = b & 0x1F, utf8Min_ = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        utf8Need_ = 2, utf8Code_ = b & 0x0F, utf8Min_ = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        utf8Need_ = 3, utf8Code_ = b & 0x07, utf8Min_ = 0x10000;
    } else {
        // 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a well-formed UTF-8 character.
        out.push_back(KeyEvent::refused());
    }
}

void KeyDecoder::utf8Byte(std::uint8_t b, std::vector<KeyEvent>& out) {
    if ((b & 0xC0) != 0x80) {
        // The character broke off: one refusal stands for all its bytes, and b is read on its own.
        // The count is cleared before ground(), which sets it again if b is a new lead byte.
        utf8Need_ = 0;
        out.push_back(KeyEvent::refused());
        ground(b, out);
        return;
    }
    // Six bits per byte: for C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives 0xE9.
    utf8Code_ = (utf8Code_ << 6) | (b & 0x3F);
    if (--utf8Need_ > 0) return;
    const char32_t cp = utf8Code_;
    // E0 80 80 gives 0, below its minimum of 0x800, and is refused as malformed; so are surrogates
    // and values past 0x10FFFF. A valid character that the code page lacks is refused too, but
    // carries the character.
    const bool valid = cp >= utf8Min_ && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    const auto code = valid ? unicodeToCp437(cp) : std::nullopt;
    out.push_back(code    ? KeyEvent::press(Key::character(*code))
                  : valid ? KeyEvent::refused(Key::typed(cp))
                          : KeyEvent::refused());
}

void KeyDecoder::expire(std::vector<KeyEvent>& out) {
    skipping_ = false;
    // A character cut off by the wait is reported as malformed, and a late continuation byte is
    // then refused by ground().
    if (utf8Need_ > 0) {
        utf8Need_ = 0;
        out.push_back(KeyEvent::refused());
    }
    if (!pending_.empty()) resolve(out, true);
}

KeyDecoder::Parse KeyDecoder::parse(std::string_view seq, bool final) const {
    // The terminal's own strings are tried first and so override the built-in forms.
    for (const TerminalKey& k : terminalKeys_)
        if (k.first == seq) return {Outcome::Complete, true, k.second};
    // With final set no more bytes are awaited, so a longer string no longer holds the sequence
    // back.
    const bool longerTerminalKey =
        !final && std::any_of(terminalKeys_.begin(), terminalKeys_.end(), [&](const TerminalKey& k) {
            return k.first.size() > seq.size() && k.first.compare(0, seq.size(), seq) == 0;
        });
    Parse p{Outcome::Incomplete};
    if (seq.size() < 2) return p;
    const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(seq[i]); };
    Key key{};
    if (seq[1] == '[') {
        if (seq.size() == 2) return p;
        // This must come before the general CSI scan, where the second bracket is itself a final
        // byte: the sequence would end there and the letter after it would be typed.
        if (seq[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A to E
            if (seq.size() == 3) return p;
            if (!printable(at(3))) return {Outcome::Invalid};
            if (seq[3] >= 'A' && seq[3] <= 'E')
                return {Outcome::Complete, true, functionKey(seq[3] - 'A' + 1, {})};
            p = {Outcome::Complete};
        } else {
            // Parameters first, then intermediates, then one final byte. A byte out of this order
            // that is no final, such as a control byte, makes the sequence invalid.
            std::size_t i = 2;
            while (i < seq.size() && at(i) >= 0x30 && at(i) <= 0x3F) ++i;
            const std::size_t paramEnd = i;
            while (i < seq.size() && at(i) >= 0x20 && at(i) <= 0x2F) ++i;
            if (i == seq.size()) {
                p = {seq.size() > kLongestSequence ? Outcome::TooLong : Outcome::Incomplete};
            } else if (!finalByte(at(i))) {
                return {Outcome::Invalid};
            } else {
                p = {Outcome::Complete};
                if (csiKey(seq.substr(2, paramEnd - 2), seq.substr(paramEnd, i - paramEnd), seq[i], key))
                    p = {Outcome::Complete, true, key};
            }
        }
    } else if (seq[1] == 'O') {
        // This may still be Alt+O, just as ESC [ may be Alt with a bracket; when no more bytes
        // come, resolve() treats it so.
        if (seq.size() == 2) return p;
        std::size_t i = 2;
        int mod = 1;
        if (at(2) >= '1' && at(2) <= '9') {  // the old modified form: ESC O 5 P
            if (seq.size() == 3) return p;
            // In ESC O 5 P the digit is xterm's parameter: 5 means Ctrl, and the key is Ctrl+F1.
            mod = at(2) - '0';
            i = 3;
        }
        if (!printable(at(i))) return {Outcome::Invalid};
        p = {Outcome::Complete};
        if (ss3Key(seq[i], mod, key)) p = {Outcome::Complete, true, key};
    } else {
        p = {Outcome::NotSequence};
    }
    // The start of a longer terminal string is held back, even where the built-in rules would end
    // it. A built-in key already found is taken at once, and Invalid has returned before this
    // point.
    if (longerTerminalKey && !p.hasKey) return {Outcome::Incomplete};
    return p;
}

void KeyDecoder::resolve(std::vector<KeyEvent>& out, bool final) {
    const auto press = [&](Key k) { out.push_back(KeyEvent::press(k)); };
    for (;;) {
        // ESC ESC ...: Alt with a key that sends a sequence (rxvt, some ssh clients), or Esc pressed twice.
        const bool alt = pending_.size() >= 2 && pending_[1] == kEsc;
        if (alt && pending_.size() >= 3 && pending_[2] == kEsc) {
            // Of three Escs the first can only be a key press. It is reported and the rest looked
            // at again, so at most two stay in front of a sequence.
            press(Key::character(27));
            pending_.erase(0, 1);
            continue;
        }
        const std::string body = alt ? pending_.substr(1) : pending_;
        Parse p = parse(body, final);
        // ESC O is two bytes long and becomes Alt+O here. A longer fragment such as ESC [ 1
        // becomes a sequence without a key and is dropped.
        if (p.outcome == Outcome::Incomplete && final) {
            // The escape wait is over: a lone Esc, or Alt with the one character that followed it.
            p.outcome = body.size() == 2 ? Outcome::NotSequence : Outcome::Complete;
            // Only Escs are held: one press, or two if Esc was typed twice.
            if (body.size() == 1) {
                if (alt) press(Key::character(27));
                press(Key::character(27));
                pending_.clear();
                return;
            }
        }
        switch (p.outcome) {
            case Outcome::Incomplete: return;
            case Outcome::TooLong:
                if (alt) press(Key::character(27));
                pending_.clear();
                // The bytes still to come belong to the dropped sequence; without the skip they
                // would appear as typed characters.
                skipping_ = true;
                return;
            case Outcome::Complete:
                // With no key to combine it with, the extra Esc counts as a press of its own.
                if (p.hasKey)
                    press(alt ? withAlt(p.key) : p.key);
                else if (alt)
                    press(Key::character(27));
                pending_.clear();
                return;
            case Outcome::Invalid: {
                // A control byte inside a sequence: the sequence is dropped, the byte is read as typed.
                const auto last = static_cast<std::uint8_t>(pending_.back());
                if (alt) press(Key::character(27));
                // Cleared before ground(), since the last byte may be an Esc that starts a new
                // sequence in pending_.
                pending_.clear();
                ground(last, out);
                return;
            }
            case Outcome::NotSequence: {
                if (alt) {
                    press(Key::character(27));
                    // For ESC ESC x the first Esc is a press, and the next round reads ESC x as
                    // Alt+X.
                    pending_ = body;
                    continue;
                }
                const auto c = static_cast<std::uint8_t>(body[1]);
                pending_.clear();
                if (const std::uint8_t s = altScan(c)) {
                    press(Key::extendedKey(s));
                } else {
                    // ground() reads the character as if typed alone, so a UTF-8 lead byte after
                    // Esc still starts its character.
                    press(Key::character(27));
                    ground(c, out);
                }
                return;
            }
        }
    }
}

}  // namespace marvent
