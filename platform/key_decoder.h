// Turns the bytes a terminal sends into key presses: characters (typed UTF-8 mapped to code page 437) and
// extended keys by scan code, from the xterm, VT220, rxvt and Linux-console forms and from the terminal's
// own key strings. A pure object: fed bytes, and told when the short wait that tells a lone Esc from the
// start of a sequence has passed; no I/O, no clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keys.h"

namespace marvent {

struct KeyEvent {
    // Refused: a typed character code page 437 lacks (as Key::typed) or a malformed byte (no key).
    enum Kind { Press, Refused } kind = Press;
    Key key{};
    bool operator==(const KeyEvent&) const = default;
    static KeyEvent press(Key k) { return {Press, k}; }
    static KeyEvent refused(Key typed = {}) { return {Refused, typed}; }
};

// A key string of the terminal (from its terminfo entry) and the key it stands for.
using TerminalKey = std::pair<std::string, Key>;

class KeyDecoder {
  public:
    // How long an Esc waits for the rest of a sequence before it counts as the Esc key.
    static constexpr std::chrono::milliseconds kEscapeWait{40};

    explicit KeyDecoder(std::vector<TerminalKey> terminalKeys = {});

    void feed(std::string_view bytes, std::vector<KeyEvent>& out);
    // The escape wait has passed with a sequence (or a UTF-8 character) still incomplete.
    void expire(std::vector<KeyEvent>& out);
    // Whether bytes are held that need more input or the escape wait.
    bool waiting() const { return !pending_.empty() || utf8Need_ > 0 || skipping_; }

  private:
    enum class Outcome { Incomplete, Complete, NotSequence, Invalid, TooLong };
    struct Parse {
        Outcome outcome;
        bool hasKey = false;
        Key key{};
    };

    void feedByte(std::uint8_t b, std::vector<KeyEvent>& out);
    void ground(std::uint8_t b, std::vector<KeyEvent>& out);
    void utf8Byte(std::uint8_t b, std::vector<KeyEvent>& out);
    void resolve(std::vector<KeyEvent>& out, bool final);
    Parse parse(std::string_view seq, bool final) const;

    std::vector<TerminalKey> terminalKeys_;
    std::string pending_;    // an escape sequence being read, starting with ESC
    bool skipping_ = false;  // the rest of an overlong sequence is being skipped
    int utf8Need_ = 0;
    char32_t utf8Code_ = 0;
    char32_t utf8Min_ = 0;
};

}  // namespace marvent
