// The key model: an ordinary key has a character code (code page 437); an extended key has none and is
// known by its scan code.
#pragma once

#include <cstdint>

namespace marvent {

struct Key {
    std::uint8_t ch = 0;    // 0: extended key
    std::uint8_t scan = 0;  // extended keys only
    char32_t text = 0;      // a typed character that code page 437 lacks (scan::kTyped)
    bool extended() const { return ch == 0; }
    bool operator==(const Key&) const = default;

    static constexpr Key character(std::uint8_t c) { return Key{c, 0}; }
    static constexpr Key extendedKey(std::uint8_t s) { return Key{0, s}; }
    // Only screens that keep text as typed (the name of a sitting) are given these.
    static constexpr Key typed(char32_t c);
};

namespace scan {
inline constexpr std::uint8_t kBreak = 0;  // Ctrl+Break
inline constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66,
                              kF9 = 67, kF10 = 68;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                              kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
// Shift, Ctrl and Alt forms of F1 to F10 (F5: 88, 98, 108; F10: 93, 103, 113).
inline constexpr std::uint8_t kShiftF1 = 84, kCtrlF1 = 94, kAltF1 = 104;
inline constexpr std::uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118,
                              kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPgUp = 132;
// A typed character that code page 437 lacks, its code in Key::text.
inline constexpr std::uint8_t kTyped = 255;

// F1 to F10, plain or with a modifier, by number 1 to 10; 0 for any other scan code.
constexpr int functionKeyNumber(std::uint8_t s) {
    if (s >= kF1 && s <= kF10) return s - kF1 + 1;
    if (s >= kShiftF1 && s < kShiftF1 + 10) return s - kShiftF1 + 1;
    if (s >= kCtrlF1 && s < kCtrlF1 + 10) return s - kCtrlF1 + 1;
    if (s >= kAltF1 && s < kAltF1 + 10) return s - kAltF1 + 1;
    return 0;
}
}  // namespace scan

constexpr Key Key::typed(char32_t c) {
    return Key{0, scan::kTyped, c};
}

}  // namespace marvent
